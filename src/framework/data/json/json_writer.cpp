/*
 * Walks an attribute tree depth first and appends its JSON text to a single string. WriteNode
 * picks the form for a node, and the object and array forms call it again for their members, so
 * the call stack follows the nesting of the tree. Both raise the shared depth before their members
 * and lower it before the closing bracket, and StartLine turns that depth into indentation. Keys
 * and text leaves go through the same escaping.
 */
#include "framework/data/json/json_writer.h"

#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

constexpr std::size_t IndentWidth = 4;

// Printable ASCII apart from the quote and the backslash. DEL (0x7F) and all higher values fail
// the test and get an escape.
bool NeedsNoEscape(char32_t c) {
    return c >= ' ' && c <= '~' && c != '"' && c != '\\';
}

} // namespace

std::string JsonWriter::Write(const Ref<Attr>& tree, bool indented) {
    JsonWriter writer(indented);
    writer.StartLine();
    writer.WriteNode(tree);
    // A plain return would copy a member of a local object; the move hands over the buffer
    // instead.
    return std::move(writer._text);
}

void JsonWriter::WriteNode(const Ref<Attr>& node) {
    if (!node) {
        _text += "null";
    } else if (node->IsDic()) {
        WriteObject(node->AsDic());
    } else if (node->IsList()) {
        WriteArray(node->AsList());
    } else {
        WriteLeaf(*node->AsValue());
    }
}

void JsonWriter::WriteObject(const Ref<AttrDic>& dic) {
    _text += '{';
    ++_depth;
    const char* separator = "";
    std::size_t longestName = 0;
    for (const auto& [key, node] : dic) {
        // The exchange yields the empty text for the first member and a comma from then on, so no
        // comma follows the last one.
        _text += std::exchange(separator, ",");
        StartLine();
        WriteString(key);
        if (_indented) {
            const std::size_t length = Strings::ToUtf16(key).size();
            // The colons line up with the longest name so far, not with the longest of the whole
            // object. After names of 2 and 4 units, a name of 1 unit gets 4 - 1 + 1 = 4 spaces.
            // Escapes don't count towards the length.
            longestName = std::max(longestName, length);
            _text.append(longestName - length + 1, ' ');
        }
        _text += _indented ? ": " : ":";
        WriteNode(node);
    }
    --_depth;
    // Runs for an empty object too, so in indented form its closing brace stands on a line of its
    // own.
    StartLine();
    _text += '}';
}

void JsonWriter::WriteArray(const Ref<AttrList>& list) {
    _text += '[';
    ++_depth;
    const char* separator = "";
    for (const Ref<Attr>& node : list) {
        _text += std::exchange(separator, ",");
        StartLine();
        WriteNode(node);
    }
    --_depth;
    StartLine();
    _text += ']';
}

void JsonWriter::WriteLeaf(const AttrValue& leaf) {
    switch (leaf.AttrValueType) {
    case AttrValueType::EMPTY:
        _text += "null";
        break;
    case AttrValueType::STRING:
        WriteString(leaf.ToString());
        break;
    case AttrValueType::BOOL:
        _text += leaf.ToBool() ? AttrBool::TrueString : AttrBool::FalseString;
        break;
    case AttrValueType::INT:
    case AttrValueType::LONG:
        leaf.AppendToStringBuilder(_text);
        break;
    case AttrValueType::FLOAT:
    case AttrValueType::DOUBLE:
        WriteDouble(leaf.ToDouble());
        break;
    }
}

void JsonWriter::WriteDouble(double value) {
    // JSON has no word for these, and one such number must not make a whole saved game unreadable.
    if (!std::isfinite(value)) {
        _text += "null";
        return;
    }
    const std::string number = ToText(value);
    _text += number;
    // Keeps a whole number recognisable as a double: "3" becomes "3.0", while a text with a point
    // or an exponent stays as it is.
    if (number.find_first_of(".E") == std::string::npos) {
        _text += ".0";
    }
}

void JsonWriter::WriteString(std::string_view text) {
    _text += '"';
    // Bytes of a multi-byte UTF-8 character lie above '~', so one such character sends the whole
    // text through UTF-16. There a character beyond U+FFFF becomes two units and so two escapes,
    // the form that JSON asks for.
    if (std::ranges::all_of(text, [](unsigned char c) { return NeedsNoEscape(c); })) {
        _text += text;
    } else {
        for (const char16_t unit : Strings::ToUtf16(text)) {
            WriteCodeUnit(unit);
        }
    }
    _text += '"';
}

void JsonWriter::WriteCodeUnit(char16_t unit) {
    // Both tables share one index and must keep the same order: the tab is at 2 in the first, and
    // so is its letter 't' in the second.
    static constexpr std::u16string_view Escaped = u"\n\r\t\"\\\f\b";
    static constexpr std::string_view Letters = "nrt\"\\fb";
    if (NeedsNoEscape(unit)) {
        _text += static_cast<char>(unit);
    } else if (const std::size_t found = Escaped.find(unit); found != std::u16string_view::npos) {
        _text += '\\';
        _text += Letters[found];
    } else {
        _text += fmt::format("\\u{:04X}", static_cast<unsigned>(unit));
    }
}

void JsonWriter::StartLine() {
    if (_indented) {
        _text += '\n';
        _text.append(_depth * IndentWidth, ' ');
    }
}

} // namespace Tessaro::Attributes
