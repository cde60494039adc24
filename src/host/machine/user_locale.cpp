/*
 * Derives language and country from the POSIX locale variables. LocaleName picks the setting and
 * trims it, the two code functions split it at the underscore, and SystemLanguage turns the result
 * into an English name through the table. The environment is read at every call.
 */
#include "host/machine/user_locale.h"

#include <cstdlib>
#include <string_view>

namespace Host::UserLocale {
namespace {

// One row of a table that is searched both ways, from code to name and from name to code, so names
// and codes must each stay unique.
struct Language {
    std::string_view Name;
    std::string_view Code;
};

// clang-format off
constexpr Language Languages[] = {
    {"Afrikaans", "af"}, {"Arabic", "ar"},     {"Basque", "eu"},        {"Belarusian", "be"}, {"Bulgarian", "bg"},
    {"Catalan", "ca"},   {"Chinese", "zh"},    {"Czech", "cs"},         {"Danish", "da"},     {"Dutch", "nl"},
    {"English", "en"},   {"Estonian", "et"},   {"Faroese", "fo"},       {"Finnish", "fi"},    {"French", "fr"},
    {"German", "de"},    {"Greek", "el"},      {"Hebrew", "he"},        {"Hungarian", "hu"},  {"Icelandic", "is"},
    {"Indonesian", "id"},{"Italian", "it"},    {"Japanese", "ja"},      {"Korean", "ko"},     {"Latvian", "lv"},
    {"Lithuanian", "lt"},{"Norwegian", "no"},  {"Polish", "pl"},        {"Portuguese", "pt"}, {"Romanian", "ro"},
    {"Russian", "ru"},   {"SerboCroatian", "sr"}, {"Slovak", "sk"},     {"Slovenian", "sl"},  {"Spanish", "es"},
    {"Swedish", "sv"},   {"Thai", "th"},       {"Turkish", "tr"},       {"Ukrainian", "uk"},  {"Vietnamese", "vi"},
};
// clang-format on

/// "es_ES" for the setting "es_ES.UTF-8@euro".
std::string LocaleName() {
    // The order is that of POSIX: LC_ALL overrides the category, and LANG is the last resort. The
    // first variable with a value decides, even if it only says "C".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            const std::string setting = value;
            const std::string name = setting.substr(0, setting.find_first_of(".@"));
            // The neutral locales name no language, so "C.UTF-8" is cut to "C" and becomes "en".
            return name.empty() || name == "C" || name == "POSIX" ? "en" : name;
        }
    }
    return "en";
}

} // namespace

std::string LanguageCode() {
    const std::string name = LocaleName();
    // Without an underscore, find returns npos and the whole name is the language: "eo" stays
    // "eo".
    return name.substr(0, name.find('_'));
}

std::string CountryCode() {
    const std::string name = LocaleName();
    const auto separator = name.find('_');
    // In "es_ES" the separator is at 2, so the country starts at 3: "ES".
    return separator == std::string::npos ? "" : name.substr(separator + 1);
}

std::string SystemLanguage() {
    const std::string code = LanguageCode();
    const std::string country = CountryCode();
    // The country decides the script: "zh_SG" is simplified and "zh_HK" traditional. A bare "zh"
    // falls through to the table and gives "Chinese".
    if (code == "zh" && !country.empty()) {
        return country == "CN" || country == "SG" ? "ChineseSimplified" : "ChineseTraditional";
    }
    // The two written forms of Norwegian have codes of their own, while the table knows only "no".
    if (code == "nb" || code == "nn") {
        return "Norwegian";
    }
    for (const Language& language : Languages) {
        if (language.Code == code) {
            return std::string(language.Name);
        }
    }
    return "Unknown";
}

std::string CodeOfLanguage(const std::string& englishName) {
    for (const Language& language : Languages) {
        if (language.Name == englishName) {
            return std::string(language.Code);
        }
    }
    return {};
}

} // namespace Host::UserLocale
