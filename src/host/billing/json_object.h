#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>

namespace Host::Billing {

using JsonMember = std::pair<const char*, std::variant<std::string, std::int64_t>>;

/// A flat JSON object of texts and whole numbers.
std::string JsonObject(std::initializer_list<JsonMember> members);

} // namespace Host::Billing
