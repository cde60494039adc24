#include "framework/data/json/json_attr_serializer.h"

#include "framework/data/json/json_writer.h"

#include <cmath>

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

std::string QuoteBareString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string LumenAttrSerializer::SerializeString(const Ref<Attr>& tree) {
    if (!tree->IsValue()) {
        return JsonWriter::Write(tree, PrettyPrint);
    }
    const Ref<AttrValue> leaf = tree->AsValue();
    if (leaf->AttrValueType == AttrValueType::STRING) {
        return QuoteBareString(leaf->ToString());
    }
    if (leaf->AttrValueType == AttrValueType::EMPTY || !std::isfinite(leaf->ToDouble())) {
        return std::string(NullString);
    }
    return leaf->ToString();
}

} // namespace Tessaro::Attributes
