#pragma once

#include <span>
#include <string>
#include <string_view>

/// What the framework does with a text under construction. Positions and lengths count bytes of the UTF-8 text.
namespace Tessaro::Utils::StringBuilderExtension {

void Append(std::string& builder, std::span<const std::string> strList);
bool IsNullOrEmpty(const std::string& builder);
/// The first place at or after `startIndex` where `value` stands, or -1. An empty `value` or a start outside the
/// text is an argument error.
int IndexOf(const std::string& sb, std::string_view value, int startIndex);
/// A range that does not lie inside the text is an argument error.
std::string Substring(const std::string& sb, int startingIndex, int length);

} // namespace Tessaro::Utils::StringBuilderExtension
