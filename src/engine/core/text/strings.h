#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Operations on UTF-8 texts. A malformed sequence reads as U+FFFD.
namespace Velder::Strings {

std::string_view Trim(std::string_view text);
/// Keeps empty pieces unless told otherwise.
std::vector<std::string> Split(std::string_view text, char separator, bool dropEmpty = false);
std::string Join(std::span<const std::string> pieces, std::string_view separator);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
char32_t ToLowerCodePoint(char32_t codePoint);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

/// Reads the character at `position` and moves past it.
char32_t NextCodePoint(std::string_view text, std::size_t& position);
void AppendCodePoint(std::string& text, char32_t codePoint);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);

} // namespace Velder::Strings
