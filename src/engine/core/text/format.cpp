/*
 * Turns values into text by a format, and text back into numbers. FormatList copies the format and
 * hands each placeholder to Fill, which picks an argument, has ToString write it and pads the
 * result. ToString leaves G and X to fmt; otherwise Draw rounds a Decimal and lays it out by a
 * Picture, taken from a letter such as F2 or a pattern such as 0.0#. Malformed input yields
 * nullopt from the parsers and stays as written in a format.
 */
#include "engine/core/text/format.h"

#include "engine/core/text/strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/core.h>

namespace Velder {

namespace {

/// Keeps a downloaded format from asking for megabytes of padding.
constexpr int MaxWidth = 99;

/// A number as decimal digits, so that rounding works on what a reader would see: 12.345f rounds up to 12.35.
struct Decimal {
    static Decimal OfInteger(std::string_view text) {
        const bool negative = text.starts_with('-');
        text.remove_prefix(negative);
        return {negative, std::string(text), static_cast<int>(text.size())};
    }

    // Scientific notation gives the digits and the position of the point together: 12.5 with 7
    // digits is 1.250000e+01, so the digits are 1250000 and the point is 1 + 1 = 2.
    static Decimal OfReal(double value, int significantDigits) {
        const std::string text = fmt::format("{:.{}e}", std::abs(value), significantDigits - 1);
        const std::size_t exponent = text.find('e');
        return {value < 0, text.substr(0, 1) + text.substr(2, exponent - 2), *ParseInt(text.substr(exponent + 1)) + 1};
    }

    char DigitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }

    /// Halves go away from zero.
    void RoundTo(int decimals) {
        // Rounding 9.96 to one decimal keeps 2 digits. The 6 after them carries through both
        // nines, leaving 00, and the last carry puts a 1 in front and moves the point: 10.0. For
        // tiny numbers the count can be zero or negative, which leaves no digits unless a carry
        // adds one.
        const int kept = point + decimals;
        bool carry = DigitAt(kept) >= '5';
        digits.resize(std::max(kept, 0), '0');
        for (int i = kept - 1; carry && i >= 0; --i) {
            carry = digits[i] == '9';
            digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
        }
        if (carry) {
            digits.insert(0, "1");
            ++point;
        }
    }

    bool negative = false;
    std::string digits;
    /// How many of the digits stand before the decimal point.
    int point = 0;
};

struct Picture {
    int wholeDigits = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
};

std::string Draw(Decimal number, const Picture& picture) {
    number.RoundTo(picture.maxDecimals);
    std::string whole;
    for (int i = 0; i < number.point; ++i) {
        // Leading zeros are dropped here and put back up to wholeDigits below, so 0.5 is drawn as
        // .5 when no whole digit is required.
        if (!whole.empty() || number.DigitAt(i) != '0') {
            whole += number.DigitAt(i);
        }
    }
    whole.insert(0, std::max<std::ptrdiff_t>(picture.wholeDigits - std::ssize(whole), 0), '0');
    // Runs after the padding, so added zeros are grouped too. Working from the right, 1234567
    // becomes 1234,567 and then 1,234,567.
    for (std::ptrdiff_t i = std::ssize(whole) - 3; picture.grouped && i > 0; i -= 3) {
        whole.insert(i, ",");
    }

    std::string fraction;
    for (int i = 0; i < picture.maxDecimals; ++i) {
        fraction += number.DigitAt(number.point + i);
    }
    while (std::ssize(fraction) > picture.minDecimals && fraction.ends_with('0')) {
        fraction.pop_back();
    }

    // Tested after rounding, so that -0.001 with two decimals reads 0.00 and not -0.00.
    const bool isZero = number.digits.find_first_not_of('0') == std::string::npos;
    return (number.negative && !isZero ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

// The pattern runs from the first to the last of 0, # and the point; text on either side is
// copied. Without any of these the format is returned as it is and the number does not appear.
std::string DrawCustom(Decimal number, std::string_view format) {
    const std::size_t first = format.find_first_of("0#.");
    if (first == std::string_view::npos) {
        return std::string(format);
    }
    const std::size_t end = format.find_last_of("0#.") + 1;
    Picture picture{.wholeDigits = 0};
    bool inFraction = false;
    for (const char symbol : format.substr(first, end - first)) {
        if (symbol == '.') {
            inFraction = true;
        } else if (symbol == ',') {
            picture.grouped = true;
        } else if (inFraction) {
            ++picture.maxDecimals;
            // A 0 requires every decimal up to its own place, so 0.0# shows at least one decimal
            // and at most two.
            picture.minDecimals = symbol == '0' ? picture.maxDecimals : picture.minDecimals;
        } else {
            picture.wholeDigits += symbol == '0';
        }
    }
    if (format.find('%') != std::string_view::npos) {
        // Moves the point two places for a percentage: 0.25 with the format 0% gives 25%.
        number.point += 2;
    }
    return std::string(format.substr(0, first)) + Draw(number, picture) + std::string(format.substr(end));
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Strings::Trim(text);
    // std::from_chars rejects a plus sign, but the exponents read by OfReal carry one. The second
    // test keeps +-5 from passing as -5.
    if (text.starts_with('+') && !text.substr(1).starts_with('-')) {
        text.remove_prefix(1);
    }
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so 12px is refused, as are empty text and numbers out of
    // range.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

std::optional<std::string> Fill(std::string_view placeholder, std::span<const FormatArgument> arguments) {
    // In 1,-8:F2 the index is 1, the width -8 and the format F2. A comma after the colon belongs
    // to the format, as in 0:#,##0.
    const std::size_t colon = std::min(placeholder.find(':'), placeholder.size());
    const std::size_t comma = std::min(placeholder.find(','), colon);
    const std::optional<int> index = ParseInt(placeholder.substr(0, comma));
    const std::optional<int> width = comma < colon ? ParseInt(placeholder.substr(comma + 1, colon - comma - 1)) : 0;
    if (!index || *index < 0 || *index >= std::ssize(arguments) || !width || *width < -MaxWidth || *width > MaxWidth) {
        return std::nullopt;
    }
    const std::string text = arguments[*index].ToString(placeholder.substr(std::min(colon + 1, placeholder.size())));
    const std::string padding(std::max<std::ptrdiff_t>(std::abs(*width) - std::ssize(text), 0), ' ');
    // A negative width puts the padding after the text, a positive one before it.
    return *width < 0 ? text + padding : padding + text;
}

} // namespace

std::string FormatArgument::ToString(std::string_view format) const {
    if (_kind == Kind::Text || (_kind == Kind::Integer && format.empty())) {
        return _text;
    }
    if (!std::isfinite(_real)) {
        return std::isnan(_real) ? "NaN" : _real > 0 ? "Infinity" : "-Infinity";
    }

    const int significantDigits = _kind == Kind::Float ? 7 : 15;
    const char letter = format.empty() ? 'G' : format.front();
    const std::optional<int> given = format.size() > 1 ? ParseInt(format.substr(1)) : std::nullopt;
    const auto precision = [&](int fallback) { return std::clamp(given.value_or(fallback), 0, MaxWidth); };
    Decimal number = _kind == Kind::Integer ? Decimal::OfInteger(_text) : Decimal::OfReal(_real, significantDigits);

    // Clearing bit 0x20 makes the letter upper case. A letter counts as a standard format when
    // alone or followed by a whole number; anything else is drawn as a pattern.
    switch (format.size() <= 1 || given ? letter & ~0x20 : 0) {
    case 'G':
        // Adding 0.0 turns negative zero into zero, so no minus sign is shown.
        return _kind == Kind::Integer ? _text : fmt::format("{:.{}G}", _real + 0.0, precision(significantDigits));
    case 'F':
        return Draw(number, {1, precision(2), precision(2)});
    case 'N':
        return Draw(number, {1, precision(2), precision(2), true});
    case 'D':
        return Draw(number, {std::max(precision(1), 1)});
    case 'P':
        number.point += 2;
        return Draw(number, {1, precision(2), precision(2), true}) + " %";
    case 'X':
        return fmt::format(fmt::runtime(letter == 'X' ? "{:0{}X}" : "{:0{}x}"), _bits, precision(1));
    default:
        return DrawCustom(number, format);
    }
}

std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string result;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char character = format[i];
        if ((character == '{' || character == '}') && i + 1 < format.size() && format[i + 1] == character) {
            ++i;
        } else if (character == '{') {
            const std::size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                // The text of an argument goes straight to the result, so braces inside it are not
                // expanded. If Fill refuses, the opening brace is copied below and the rest
                // follows as plain text: {9} with one argument stays {9}.
                if (const std::optional<std::string> text = Fill(format.substr(i + 1, close - i - 1), arguments)) {
                    result += *text;
                    i = close;
                    continue;
                }
            }
        }
        result += character;
    }
    return result;
}

std::string ToText(const FormatArgument& value, std::string_view format) {
    return value.ToString(format);
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

std::optional<std::uint64_t> ParseUnsignedLong(std::string_view text) {
    return ParseNumber<std::uint64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Strings::Trim(text);
    if (Strings::EqualsIgnoreCase(text, "true")) {
        return true;
    }
    return Strings::EqualsIgnoreCase(text, "false") ? std::optional(false) : std::nullopt;
}

} // namespace Velder
