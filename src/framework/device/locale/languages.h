#pragma once

#include "framework/device/locale/culture_info.h"

#include <optional>
#include <string>
#include <vector>

/// How language identifiers map onto the translation files and onto cultures.
namespace Tessaro::Locale::Languages {

inline constexpr const char* SimplifiedChineseServerIdentifier = "zh";
inline constexpr const char* TraditionalChineseServerIdentifier = "tw";

/// Cultures: the formatting and casing rules of a language in one region.
inline constexpr const char* EnglishUSIdentifier = "en-US";
inline constexpr const char* SpanishESIdentifier = "es-ES";
inline constexpr const char* PortugueseBRIdentifier = "pt-BR";
inline constexpr const char* PortuguesePTIdentifier = "pt-PT";
inline constexpr const char* FrenchFRIdentifier = "fr-FR";
inline constexpr const char* TurkishTRIdentifier = "tr-TR";
inline constexpr const char* ItalianITIdentifier = "it-IT";
inline constexpr const char* JapaneseJPIdentifier = "ja-JP";
inline constexpr const char* KoreanKRIdentifier = "ko-KR";
inline constexpr const char* RussianRUIdentifier = "ru-RU";
inline constexpr const char* GermanDEIdentifier = "de-DE";
inline constexpr const char* ChineseCNIdentifier = "zh-CN";

std::vector<std::string> DefaultSupportedLanguages();

/// The identifier of the translation file that serves the language.
std::string FixLanguage(const std::string& language);

/// The device's culture for a language that has none of its own.
CultureInfo GetCultureInfo(const std::string& language);

/// The file that serves the language, or else the language without its region, among the given files.
std::optional<std::string> FindSupported(const std::string& language, const std::vector<std::string>& fixedLanguages);

} // namespace Tessaro::Locale::Languages
