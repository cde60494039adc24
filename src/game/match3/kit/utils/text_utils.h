#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::GameCore::Utils {

/// Puts a blank before every capital but the first character.
std::string NameFormat(std::string_view name);
std::string NameFormat(std::string_view name, std::string_view prefix, std::string_view suffix, bool addSpaces);
/// Random letters and digits. It does not draw from the engine's generator.
std::string GenerateKey(int length);

/// The groups of the first match of a regular expression. Without one it throws a `FormatException` that names the
/// type and the form that it is written in.
std::vector<std::string> ParseGroups(std::string_view raw, const char* pattern, std::string_view typeName,
                                     std::string_view form);
/// Throws `FormatException`.
int RequireInt(std::string_view text);
float RequireFloat(std::string_view text);

} // namespace Ondrel::GameCore::Utils
