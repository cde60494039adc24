/*
 * Reads scalars from text. Bools and whole numbers go straight to the engine's parsers, while
 * floats and doubles are first normalised by ToPlainNumber and checked for the names of the
 * special values.
 */
#include "framework/data/attributes/scalar_text.h"

#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"

#include <algorithm>
#include <limits>

using namespace Velder;

namespace Tessaro::Attributes::ScalarText {

namespace {

constexpr std::string_view CurrencySymbol = "\u00A4";

/// Moves the sign to the front and drops the currency symbol and the group separators.
std::string ToPlainNumber(std::string_view text) {
    // Trimming comes after the symbol is dropped, since a space may have stood between it and the
    // digits.
    std::string number(Strings::Trim(Strings::Replace(text, CurrencySymbol, "")));
    if (number.starts_with('(') && number.ends_with(')')) {
        number.front() = '-';
        number.pop_back();
    } else if (number.ends_with('-') || number.ends_with('+')) {
        std::rotate(number.begin(), number.end() - 1, number.end());
    }
    // Commas are dropped only between the first digit and the point or exponent: "(1,200.5)"
    // becomes "-1,200.5" and then "-1200.5". A comma elsewhere stays in the text for the parser to
    // judge.
    const std::size_t wholeEnd = std::min(number.find_first_of(".eE"), number.size());
    const std::size_t wholeStart = std::min(number.find_first_of("0123456789"), wholeEnd);
    const auto last = number.begin() + wholeEnd;
    number.erase(std::remove(number.begin() + wholeStart, last, ','), last);
    return number;
}

template <class T>
std::optional<T> ReadReal(std::string_view text, std::optional<T> (*parse)(std::string_view)) {
    // The sign is already in front here, so "(Infinity)" and "Infinity-" also match "-Infinity".
    const std::string number = ToPlainNumber(text);
    if (number == "NaN") {
        return std::numeric_limits<T>::quiet_NaN();
    }
    if (number == "Infinity" || number == "-Infinity") {
        return (number.front() == '-' ? -1 : 1) * std::numeric_limits<T>::infinity();
    }
    return parse(number);
}

} // namespace

template <>
std::optional<bool> Read(std::string_view text) {
    return ParseBool(text);
}

template <>
std::optional<int> Read(std::string_view text) {
    return ParseInt(text);
}

template <>
std::optional<std::int64_t> Read(std::string_view text) {
    return ParseLong(text);
}

template <>
std::optional<float> Read(std::string_view text) {
    return ReadReal(text, &ParseFloat);
}

template <>
std::optional<double> Read(std::string_view text) {
    return ReadReal(text, &ParseDouble);
}

} // namespace Tessaro::Attributes::ScalarText
