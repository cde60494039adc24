#pragma once

#include "engine/core/exception.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"

namespace EnumUtils {

/// A member by its name in any case, or by its number. Throws `ArgumentException` for any other text.
template <class E>
E ParseEnum(std::string_view value) {
    if (const std::optional<E> member = Velder::ParseEnum<E>(Velder::Strings::Trim(value), true)) {
        return *member;
    }
    if (const std::optional<int> number = Velder::ParseInt(value)) {
        return static_cast<E>(*number);
    }
    throw Velder::ArgumentException(Velder::Format("Requested value '{0}' was not found.", value));
}

/// A member by its exact name.
template <class E>
E TryParseEnum(std::string_view value, E defaultValue) {
    return Velder::ParseEnum<E>(value).value_or(defaultValue);
}

} // namespace EnumUtils
