#pragma once

#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"

#include <string>

namespace Testing {

/// The object that a JSON text holds.
inline Velder::Ref<Tessaro::Attributes::AttrDic> Json(const std::string& text) {
    return Tessaro::Attributes::JsonAttrParser().ParseString(text)->AsDic();
}

} // namespace Testing
