#pragma once

#include "framework/device/locale/culture_info.h"

#include <optional>
#include <string>
#include <vector>

/// How language identifiers map onto the translation files and onto cultures.
namespace Tessaro::Locale::Languages {

inline constexpr const char* SimplifiedChineseServerIdentifier = "zh";
inline constexpr const char* TraditionalChineseServerIdentifier = "tw";

std::vector<std::string> DefaultSupportedLanguages();

/// The identifier of the translation file that serves the language.
std::string FixLanguage(const std::string& language);

/// The device's culture for a language that has none of its own.
CultureInfo GetCultureInfo(const std::string& language);

/// The file that serves the language, or else the language without its region, among the given files.
std::optional<std::string> FindSupported(const std::string& language, const std::vector<std::string>& fixedLanguages);

} // namespace Tessaro::Locale::Languages
