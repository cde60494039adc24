/*
 * Handles UTF-8 text at two levels. Trimming, splitting, joining and replacing work on bytes,
 * which suits ASCII separators because an ASCII byte does not occur inside a multi-byte sequence.
 * Case mapping and the UTF-16 conversions go through NextCodePoint, AppendCodePoint or both, so
 * malformed input comes out as U+FFFD instead of failing.
 */
#include "engine/core/text/strings.h"

#include <algorithm>
#include <bit>
#include <clocale>
#include <cwctype>

namespace Velder::Strings {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

/// Unicode's own case mapping, whatever the player's locale is.
locale_t UnicodeLocale() {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    // Where the system has no C.UTF-8, the C locale maps ASCII letters alone.
    static const locale_t locale = unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
    return locale;
}

// One code point maps to one, so the byte length may change but a letter cannot become two.
std::string MapCase(std::string_view text, std::wint_t (*map)(std::wint_t, locale_t)) {
    std::string result;
    for (std::size_t position = 0; position < text.size();) {
        AppendCodePoint(result, map(NextCodePoint(text, position), UnicodeLocale()));
    }
    return result;
}

} // namespace

std::string_view Trim(std::string_view text) {
    constexpr std::string_view WhiteSpace = " \t\n\v\f\r";
    // For blank text the search gives npos, which min turns into the whole length. The search
    // below then gives npos too, and adding 1 wraps it to 0, an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(WhiteSpace), text.size()));
    return text.substr(0, text.find_last_not_of(WhiteSpace) + 1);
}

std::vector<std::string> Split(std::string_view text, char separator, bool dropEmpty) {
    std::vector<std::string> pieces;
    // The bound includes the size, so a closing separator yields a last empty piece: "a," gives
    // "a" and "". Empty text gives one empty piece.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start || !dropEmpty) {
            pieces.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string result;
    for (const std::string& piece : pieces) {
        // Compares addresses, not contents, so a later piece equal to the first still gets its
        // separator.
        if (&piece != pieces.data()) {
            result += separator;
        }
        result += piece;
    }
    return result;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 for ever. What was inserted is not searched again: "aa"
    // to "a" turns "aaaa" into "aa".
    for (std::size_t found; !from.empty() && (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::string ToUpper(std::string_view text) {
    return MapCase(text, towupper_l);
}

std::string ToLower(std::string_view text) {
    return MapCase(text, towlower_l);
}

char32_t ToLowerCodePoint(char32_t codePoint) {
    return static_cast<char32_t>(towlower_l(static_cast<std::wint_t>(codePoint), UnicodeLocale()));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a == b || ToUpper(a) == ToUpper(b);
}

// `position` must be below the size, as the lead byte is read unchecked.
char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position++]);
    // The leading ones give the sequence's length; a single one marks a stray continuation byte.
    const int length = std::countl_one(lead);
    if (length == 0) {
        return lead;
    }
    if (length == 1 || length > 4) {
        return Replacement;
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The offending byte is not consumed, so the next call reads it as a new start.
        if (position >= text.size() || (text[position] & 0xC0) != 0x80) {
            return Replacement;
        }
        codePoint = codePoint << 6 | (text[position++] & 0x3F);
    }
    // The least value that needs each length, which refuses overlong forms: C0 80 decodes to 0,
    // below 0x80.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return codePoint < Smallest[length] || codePoint > 0x10FFFF || IsSurrogate(codePoint) ? Replacement : codePoint;
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
    if (codePoint > 0x10FFFF || IsSurrogate(codePoint)) {
        codePoint = Replacement;
    }
    // U+20AC passes two of the comparisons, so two bytes trail the lead: E2 82 AC.
    const int trailing = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
    constexpr char32_t Lead[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(Lead[trailing] | codePoint >> (6 * trailing));
    for (int i = trailing - 1; i >= 0; --i) {
        text += static_cast<char>(0x80 | (codePoint >> (6 * i) & 0x3F));
    }
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    for (std::size_t position = 0; position < text.size();) {
        char32_t codePoint = NextCodePoint(text, position);
        if (codePoint >= 0x10000) {
            result += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            // 0x10000 has no bits among the low ten, so nothing is subtracted here: U+1F600
            // becomes D83D DE00.
            codePoint = 0xDC00 + (codePoint & 0x3FF);
        }
        result += static_cast<char16_t>(codePoint);
    }
    return result;
}

std::string FromUtf16(std::u16string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if ((codePoint & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            codePoint = 0x10000 + ((codePoint & 0x3FF) << 10) + (text[++i] & 0x3FF);
        }
        // A surrogate without its partner arrives here unchanged and is written as U+FFFD.
        AppendCodePoint(result, codePoint);
    }
    return result;
}

} // namespace Velder::Strings
