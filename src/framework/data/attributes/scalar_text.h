#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tessaro::Attributes::ScalarText {

/// Reads a text as a bool, int, 64-bit integer, float or double, the same way in every locale. Floating values may be
/// written the way spreadsheets show them: "1,200.5", "(3)", "3-".
template <class T>
std::optional<T> Read(std::string_view text);

template <>
std::optional<bool> Read(std::string_view text);
template <>
std::optional<int> Read(std::string_view text);
template <>
std::optional<std::int64_t> Read(std::string_view text);
template <>
std::optional<float> Read(std::string_view text);
template <>
std::optional<double> Read(std::string_view text);

} // namespace Tessaro::Attributes::ScalarText
