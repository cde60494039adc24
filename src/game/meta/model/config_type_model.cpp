/*
 * Builds a row's thumbnail name from its class, not from its Id or Name.
 */
#include "game/meta/model/config_type_model.h"

#include "engine/core/reflection/type.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"

std::string ConfigTypeModel::Thumb() const {
    // Lowering comes first because the text to remove is in lower case.
    return "THUMB_" + Velder::Strings::Replace(Velder::Strings::ToLower(GetType().Name()), "typemodel", "");
}

std::string ConfigTypeModel::ToString() const {
    return Velder::Format("[ConfigTypeModel: Id={0}, Name={1})]", Id, Name);
}
