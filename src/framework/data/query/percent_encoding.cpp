/*
 * Escapes text for URLs byte by byte and reads the escapes back. At each place the decoder tries
 * the "%u" form, then the two-digit form, and otherwise copies one character, so an incomplete
 * escape passes through unchanged.
 */
#include "framework/data/query/percent_encoding.h"

#include "engine/core/text/strings.h"

#include <fmt/core.h>

#include <charconv>
#include <cstdint>
#include <optional>

using namespace Velder;

namespace Tessaro::Attributes::PercentEncoding {

namespace {

/// Takes `prefix` and that many hexadecimal digits off the front of the text, if they stand there.
std::optional<std::uint16_t> TakeEscape(std::string_view& text, std::string_view prefix, std::size_t digits) {
    if (!text.starts_with(prefix) || text.size() < prefix.size() + digits) {
        return std::nullopt;
    }
    const char* first = text.data() + prefix.size();
    std::uint16_t value = 0;
    // Parsing stops at the first character that is no hexadecimal digit, so "%4G" is refused here.
    // The text stays untouched on failure, which lets the caller try another form at the same
    // place.
    if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) {
        return std::nullopt;
    }
    text.remove_prefix(prefix.size() + digits);
    return value;
}

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string Encode(std::string_view text, std::string_view kept) {
    std::string encoded;
    for (const char c : text) {
        if (IsLetterOrDigit(c) || kept.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            // Without the cast a byte above 0x7F could be formatted as a negative number. The two
            // bytes of "é" become "%C3%A9".
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

std::string Decode(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        std::u16string units;
        // Adjacent units are gathered before the conversion because a surrogate pair has meaning
        // only together: "%uD83D%uDE00" is one character.
        while (const auto unit = TakeEscape(text, "%u", 4)) {
            units += static_cast<char16_t>(*unit);
        }
        if (!units.empty()) {
            decoded += Strings::FromUtf16(units);
        } else if (const auto byte = TakeEscape(text, "%", 2)) {
            decoded += static_cast<char>(*byte);
        } else {
            decoded += text.front();
            text.remove_prefix(1);
        }
    }
    return decoded;
}

} // namespace Tessaro::Attributes::PercentEncoding
