/*
 * Flattens a tree into pairs of name and value, carrying the path to the current node down the
 * recursion as the prefix. A dictionary with a = 1 and b holding c = 2 becomes "a=1&b[c]=2".
 */
#include "framework/data/query/url_query_attr_serializer.h"

#include "framework/data/query/percent_encoding.h"

using namespace Velder;

namespace Tessaro::Attributes {

std::string UrlQueryAttrSerializer::SerializeString(const Ref<Attr>& tree) {
    return Convert(tree, "");
}

std::string UrlQueryAttrSerializer::Convert(const Ref<Attr>& node, const std::string& prefix) {
    if (!node || node->IsValue()) {
        const std::string value = node ? PercentEncoding::Encode(node->ToString()) : "";
        return prefix.empty() ? value : prefix + TokenAssign + value;
    }
    std::string text;
    const auto appendMember = [&](const std::string& key, const Ref<Attr>& member) {
        text += TokenSeparator;
        text += Convert(member, prefix.empty() ? key : prefix + TokenGroupStart + key + TokenGroupEnd);
    };
    if (node->IsList()) {
        for (const Ref<Attr>& element : node->AsList()) {
            // The empty key gives "l[]=3" for an element of l, so the order alone tells the
            // elements apart.
            appendMember("", element);
        }
    } else {
        for (const auto& [key, member] : node->AsDic()) {
            appendMember(PercentEncoding::Encode(key), member);
        }
    }
    // Drops the separator written before the first member; on an empty text the erase does
    // nothing.
    return text.erase(0, 1);
}

} // namespace Tessaro::Attributes
