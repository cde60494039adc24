/*
 * Builds the sheet as one string, header row first. Header and rows walk `locales` in the same
 * order, which keeps each cell under its language.
 */
#include "framework/device/locale/localization_csv.h"

#include "engine/core/text/strings.h"

using namespace Velder;

namespace Tessaro::Locale {
namespace {

constexpr const char* CsvSeparator = ",";

std::vector<std::string> KeysOf(const Localization& table) {
    std::vector<std::string> keys = table.Strings().Keys();
    if (table.Fallback) {
        for (const auto& [key, text] : table.Fallback->Strings()) {
            // A key that the table has itself is skipped, so it does not get a second row.
            if (!table.ContainsKey(key)) {
                keys.push_back(key);
            }
        }
    }
    return keys;
}

std::string Cell(const std::string& text) {
    // A line break inside a text would split its row in two, so it is written as a backslash and
    // an "n". `AddTexts` turns such pairs back when a file is loaded.
    return '"' + Strings::Replace(Strings::Replace(text, "\n", "\\n"), "\t", "\\t") + '"';
}

} // namespace

std::string LocalizationsToCsv(const Locales& locales) {
    std::string csv = "KEY";
    for (const auto& [language, table] : locales) {
        csv += CsvSeparator + language;
    }
    csv += '\n';
    // Without a table there is no first one to take the keys from, and the sheet is just the line
    // "KEY".
    if (locales.empty()) {
        return csv;
    }
    for (const std::string& key : KeysOf(*locales.begin()->second)) {
        csv += key;
        for (const auto& [language, table] : locales) {
            csv += CsvSeparator + Cell(table->Get(key, ""));
        }
        csv += '\n';
    }
    return csv;
}

} // namespace Tessaro::Locale
