#pragma once

#include "framework/data/json/json_attr_parser.h"

/// A tree from JSON, in which a test writes the configuration or the player's state as the backend sends them.
inline Velder::Ref<Tessaro::Attributes::Attr> Json(std::string_view text) {
    return Tessaro::Attributes::JsonAttrParser().ParseString(text);
}
