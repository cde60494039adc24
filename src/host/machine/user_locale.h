#pragma once

#include <string>

/// The user's language and region, as the environment gives them.
namespace Host::UserLocale {

/// ISO 639-1; "en" when the environment names none.
std::string LanguageCode();
/// ISO 3166; empty when the environment names none.
std::string CountryCode();
/// The English name of the language: "Spanish", "ChineseSimplified", "Unknown".
std::string SystemLanguage();
/// The ISO 639-1 code of such a name. It is empty for "Unknown" and for the two written forms of Chinese.
std::string CodeOfLanguage(const std::string& englishName);

} // namespace Host::UserLocale
