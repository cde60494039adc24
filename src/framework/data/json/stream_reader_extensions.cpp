/*
 * Builds attribute trees from a token stream by recursive descent, skips elements that aren't
 * wanted, and converts the current token to a number, a flag or a text. The public parse functions
 * for elements, objects and arrays start the depth at zero and pass on to private overloads, which
 * call one another for nested content. The reader's current token keeps them in step: a nested
 * call stops on the last token of its element, so the caller's next Read finds the next member or
 * the closing bracket.
 */
#include "framework/data/json/stream_reader_extensions.h"

#include "engine/core/text/format.h"
#include "framework/data/attributes/scalar_text.h"
#include "framework/data/attributes/serialization_exception.h"

using namespace Velder;

namespace Tessaro::Attributes::StreamReaderExtensions {

namespace {

Ref<Attr> ParseElement(IStreamReader& reader, int depth);

void CheckDepth(int depth) {
    // The root container has depth 0, so 256 levels pass and the one after them raises. This
    // bounds the recursion, which would otherwise grow with the input.
    if (depth >= MaxDepth) {
        throw SerializationException("Error reading data");
    }
}

Ref<AttrDic> ParseObject(IStreamReader& reader, int depth) {
    CheckDepth(depth);
    auto dic = Make<AttrDic>();
    while (reader.Read() && reader.Token() != StreamToken::ObjectEnd) {
        if (reader.Token() != StreamToken::PropertyName) {
            throw InvalidOperationException("Trying to parse object without property name.");
        }
        // Copied rather than referenced, because the value is valid only until the Read on the
        // next line.
        const std::string key = std::get<std::string>(reader.Value());
        // Steps from the name to the first token of its value, where ParseElement has to start.
        reader.Read();
        dic->Set(key, ParseElement(reader, depth + 1));
    }
    return dic;
}

Ref<AttrList> ParseArray(IStreamReader& reader, int depth) {
    CheckDepth(depth);
    auto list = Make<AttrList>();
    while (reader.Read() && reader.Token() != StreamToken::ArrayEnd) {
        list->Add(ParseElement(reader, depth + 1));
    }
    return list;
}

Ref<Attr> ParseElement(IStreamReader& reader, int depth) {
    switch (reader.Token()) {
    case StreamToken::ObjectStart:
        return ParseObject(reader, depth);
    case StreamToken::ArrayStart:
        return ParseArray(reader, depth);
    case StreamToken::None:
        return {};
    default:
        return ParseValue(reader);
    }
}

/// The token's value when it is a `Direct`, and otherwise its text read as a `T`.
template <class T, class Direct = T>
T GetNumber(const IStreamReader& reader, T defaultValue) {
    // A value held in another form takes the way through text: for an int, the String "12" gives
    // 12, and a text that can't be read gives the default.
    if (const auto* value = std::get_if<Direct>(&reader.Value())) {
        return static_cast<T>(*value);
    }
    return ScalarText::Read<T>(GetStringValue(reader)).value_or(defaultValue);
}

struct TextOf {
    std::string operator()(std::monostate) const { return {}; }
    // The exact overloads for no value and for a string win over the generic one, which is left
    // with the flag and the numbers.
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(auto value) const { return ToText(value); }
};

} // namespace

Ref<Attr> ParseElement(IStreamReader& reader) {
    return ParseElement(reader, 0);
}

Ref<AttrDic> ParseObject(IStreamReader& reader) {
    return ParseObject(reader, 0);
}

Ref<AttrList> ParseArray(IStreamReader& reader) {
    return ParseArray(reader, 0);
}

Ref<AttrValue> ParseValue(IStreamReader& reader) {
    const StreamValue& value = reader.Value();
    switch (reader.Token()) {
    case StreamToken::Boolean:
        return Make<AttrBool>(std::get<bool>(value));
    case StreamToken::Int:
        return Make<AttrInt>(std::get<int>(value));
    case StreamToken::Long:
        return Make<AttrLong>(std::get<std::int64_t>(value));
    case StreamToken::Double:
        return Make<AttrDouble>(std::get<double>(value));
    case StreamToken::String:
        return Make<AttrString>(std::get<std::string>(value));
    case StreamToken::Null:
        return Make<AttrEmpty>();
    default:
        throw InvalidOperationException("Unsupported attr value.");
    }
}

// Counts open brackets until they are balanced. For [1,[2]] the depth runs 1, 1, 2, 1, 0 and then
// the loop stops on the outer bracket. A scalar leaves it at 0, so nothing more is read.
void SkipElement(IStreamReader& reader) {
    int depth = 0;
    do {
        const StreamToken token = reader.Token();
        if (token == StreamToken::ObjectStart || token == StreamToken::ArrayStart) {
            ++depth;
        } else if (token == StreamToken::ObjectEnd || token == StreamToken::ArrayEnd) {
            --depth;
        }
    } while (depth > 0 && reader.Read());
}

void SkipToObjectEnd(IStreamReader& reader) {
    while (reader.Read() && reader.Token() != StreamToken::ObjectEnd) {
        // A property name counts as an element of its own and is passed at once; the next round
        // skips its value. Nested objects are consumed whole, so the end that stops the loop
        // belongs to the object itself.
        SkipElement(reader);
    }
}

int GetIntValue(const IStreamReader& reader, int defaultValue) {
    return GetNumber(reader, defaultValue);
}

std::int64_t GetLongValue(const IStreamReader& reader, std::int64_t defaultValue) {
    return GetNumber(reader, defaultValue);
}

float GetFloatValue(const IStreamReader& reader, float defaultValue) {
    // StreamValue has no float alternative to ask for, so a Long is cast directly, and other
    // values, a Double among them, go through their text.
    return GetNumber<float, std::int64_t>(reader, defaultValue);
}

double GetDoubleValue(const IStreamReader& reader, double defaultValue) {
    return GetNumber(reader, defaultValue);
}

bool GetBoolValue(const IStreamReader& reader) {
    // The token is tested first because std::get throws on any other type. The String "true"
    // therefore gives false.
    return reader.Token() == StreamToken::Boolean && std::get<bool>(reader.Value());
}

std::string GetStringValue(const IStreamReader& reader) {
    return std::visit(TextOf(), reader.Value());
}

} // namespace Tessaro::Attributes::StreamReaderExtensions
