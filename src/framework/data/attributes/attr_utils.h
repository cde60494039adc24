#pragma once

#include "framework/core/base/error.h"
#include "framework/data/attributes/attr.h"

#include <functional>
#include <optional>

namespace Tessaro::Attributes {

namespace AttrUtils {

inline constexpr std::string_view ErrorKey = "error";
inline constexpr std::string_view ErrorCodeKey = "code";
inline constexpr std::string_view ErrorMessageKey = "message";
inline constexpr std::string_view ErrorClientMessageKey = "client_message";
inline constexpr std::string_view ErrorClientLocalizeKey = "client_localize";

/// The error payload of a backend answer; none when the answer has no "error" member.
std::optional<Base::Error> GetError(const Velder::Ref<Attr>& data);

} // namespace AttrUtils

namespace AttrExtensions {

/// An `AttrEmpty` counts as present.
void DoIfNotNull(const Velder::Ref<Attr>& value, const std::function<void(const Velder::Ref<Attr>&)>& action);

} // namespace AttrExtensions

} // namespace Tessaro::Attributes
