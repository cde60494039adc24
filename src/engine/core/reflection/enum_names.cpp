/*
 * Builds a table of enumerator names by parsing the compiler's spelling of a list of consecutive
 * values, then answers look-ups in both directions by linear search. The entries stand in rising
 * order of value.
 */
#include "engine/core/reflection/enum_names.h"

#include "engine/core/text/strings.h"

namespace Velder::Detail {

EnumTable::EnumTable(std::string_view signature, int firstValue) {
    // The signature ends in "[Values = <(Side)-1, Side::Top, (Side)1>]": a value without a name is spelt as a cast.
    signature.remove_prefix(signature.find("= <") + 3);
    signature.remove_suffix(2);

    // With a first value of -1, the list "(Side)-1, Side::Top, (Side)1" yields the single entry 0,
    // "Top": the other two pieces begin with "-" and "1" after their casts.
    int value = firstValue;
    int depth = 0;
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i <= signature.size(); ++i) {
        // The comma made up past the end closes the last value like the others.
        const char character = i < signature.size() ? signature[i] : ',';
        depth += (character == '<' || character == '(') - (character == '>' || character == ')');
        // Commas inside brackets, as between template arguments, do not separate values.
        if (character == ',' && depth == 0) {
            const char first = signature[nameStart];
            if (first != '-' && first != '\'' && (first < '0' || first > '9')) {
                entries.emplace_back(value, signature.substr(nameStart, i - nameStart));
            }
            // Counts unnamed values too, or later names would get the wrong numbers.
            ++value;
        } else if (character == ':' || character == ')' || character == ' ') {
            nameStart = i + 1;
        }
    }
}

std::string EnumTable::NameOf(int value) const {
    for (const auto& [known, name] : entries) {
        if (known == value) {
            return name;
        }
    }
    return std::to_string(value);
}

// Numbers are not accepted, so the text that `NameOf` gives for a nameless value does not convert
// back.
std::optional<int> EnumTable::ValueOf(std::string_view name, bool ignoreCase) const {
    for (const auto& [value, known] : entries) {
        if (ignoreCase ? Strings::EqualsIgnoreCase(known, name) : known == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace Velder::Detail
