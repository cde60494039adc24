/*
 * Reads a URL query into a tree of dictionaries and lists. The text is cut into pieces, and a
 * piece with an assignment has its name split into a path, along which SetAttr descends from the
 * root, making containers where needed, to place the value. Pieces without an assignment are
 * collected in a list under the empty key. Limits on path length and list padding bound the tree
 * that a short text can ask for.
 */
#include "framework/data/query/url_query_attr_parser.h"

#include "engine/core/text/strings.h"
#include "framework/data/attributes/scalar_text.h"
#include "framework/data/attributes/serialization_exception.h"
#include "framework/data/query/percent_encoding.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

using Parser = UrlQueryAttrParser;

// "b[c]" is cut into "b" and "c]", and trimming leaves "b" and "c". In "l[]" the second part ends
// up empty, which stands for the next free list position.
std::vector<std::string> SplitName(const std::string& name) {
    std::vector<std::string> parts = Strings::Split(name, Parser::TokenGroupStart);
    // SetAttr recurses once for each part, so this limit also bounds its call depth.
    if (parts.size() > Parser::MaxDepth) {
        throw SerializationException("Error reading data");
    }
    for (std::string& part : parts) {
        part = PercentEncoding::Decode(part);
        // For a part of closing brackets alone the search gives npos, and this erase empties the
        // part. On the next line npos + 1 then wraps to 0, a valid start even in an empty string.
        part.erase(0, part.find_first_not_of(Parser::TokenGroupEnd));
        part.erase(part.find_last_not_of(Parser::TokenGroupEnd) + 1);
    }
    return parts;
}

bool IsPosition(const std::string& part) {
    return part.empty() || ScalarText::Read<int>(part).has_value();
}

Ref<Attr> CreateAttr(const std::string& part) {
    return IsPosition(part) ? Ref<Attr>(Attr::InvalidList()) : Ref<Attr>(Attr::InvalidDic());
}

/// Pads the list until it holds the position that the part names, and gives that position.
int MakeRoom(const Ref<AttrList>& list, const std::string& part) {
    const int position = ScalarText::Read<int>(part).value_or(list->Count());
    // Tested before the padding starts, so a huge position costs no memory.
    if (position < 0 || position - list->Count() > Parser::MaxPadding) {
        throw OutOfRangeException("The list position " + part + " is out of range.");
    }
    // Fills up to and including the position: with 2 elements and position 5, four empty texts are
    // added, the last of which the caller replaces.
    while (list->Count() <= position) {
        list->AddValue("");
    }
    return position;
}

/// Puts the value at the place that the parts name below `node`. Gives what must now stand in the node's place: a
/// leaf makes way for a container, and a list that is given a named member becomes a dictionary.
Ref<Attr> SetAttr(Ref<Attr> node, std::span<const std::string> parts, const Ref<Attr>& value) {
    if (parts.empty()) {
        return value;
    }
    const std::string& part = parts.front();
    if (node->IsValue()) {
        node = CreateAttr(part);
    }
    if (node->IsList() && IsPosition(part)) {
        const Ref<AttrList> list = node->AsList();
        const int position = MakeRoom(list, part);
        // The result is stored back because the child may have been replaced by a node of another
        // kind.
        list->Set(position, SetAttr(list->Get(position), parts.subspan(1), value));
        return list;
    }
    const Ref<AttrDic> dic = node->AsDic();
    dic->Set(part, SetAttr(dic->Get(part), parts.subspan(1), value));
    return dic;
}

// "x&y" gives the empty key a list of "x" and "y".
void AddUnnamed(const Ref<AttrDic>& root, const std::string& value) {
    if (!root->ContainsKey("")) {
        root->Set("", Attr::InvalidList());
    }
    root->Get("")->AsList()->AddValue(value);
}

} // namespace

Ref<Attr> UrlQueryAttrParser::ParseString(std::string_view text) {
    auto root = Make<AttrDic>();
    // A text of nothing but start marks gives npos, which the minimum turns into removing all of
    // it.
    text.remove_prefix(std::min(text.find_first_not_of(TokenStart), text.size()));
    for (const std::string& untrimmed : Strings::Split(text, TokenSeparator)) {
        const std::string_view piece = Strings::Trim(untrimmed);
        if (piece.empty()) {
            continue;
        }
        const std::vector<std::string> sides = Strings::Split(piece, TokenAssign);
        const std::string name = PercentEncoding::Decode(sides[0]);
        if (sides.size() == 1) {
            AddUnnamed(root, name);
        } else {
            // The result can be dropped, since the root is a dictionary from the start and is
            // changed in place.
            SetAttr(root, SplitName(name), Make<AttrString>(PercentEncoding::Decode(sides[1])));
        }
    }
    return root;
}

} // namespace Tessaro::Attributes
