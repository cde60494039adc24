#pragma once

#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"

#include <string>
#include <string_view>

namespace Testing {

/// The value that a JSON text holds, as the backend sends the configuration or the player's state.
inline Velder::Ref<Tessaro::Attributes::Attr> JsonValue(std::string_view text) {
    return Tessaro::Attributes::JsonAttrParser().ParseString(text);
}

/// The object that a JSON text holds.
inline Velder::Ref<Tessaro::Attributes::AttrDic> Json(std::string_view text) {
    return JsonValue(text)->AsDic();
}

/// The JSON text of a tree, as the game writes it.
inline std::string JsonText(const Velder::Ref<Tessaro::Attributes::Attr>& tree) {
    return Tessaro::Attributes::JsonAttrSerializer().SerializeString(tree);
}

} // namespace Testing
