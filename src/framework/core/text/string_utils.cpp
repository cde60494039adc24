/*
 * Matches wildcard paths and converts text to and from queries, URIs, ISO times, UTF-16 bytes and
 * server addresses, keeping no state between calls. Glob matching has two stages: GlobMatch
 * normalises both texts and compares their depth, then MatchCharacters walks them and calls itself
 * for whatever follows a star. Malformed dates and odd byte counts throw, while a missing query
 * value or port falls back to empty text or 0.
 */
#include "framework/core/text/string_utils.h"

#include "engine/core/text/strings.h"
#include "framework/data/query/percent_encoding.h"

#include <algorithm>
#include <fmt/core.h>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Utils::StringUtils {
namespace {

bool HaveEqualDepth(std::u16string_view pattern, std::u16string_view value) {
    return std::ranges::count(pattern, UriSeparator) == std::ranges::count(value, UriSeparator);
}

/// The pattern holds no "**" by now, so the depth counts again for whatever follows a star.
bool MatchCharacters(std::u16string_view pattern, std::u16string_view value) {
    // One index serves both texts because, up to the first star, each pattern character consumes
    // exactly one unit of the value.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == WildcardMultiChar) {
            const std::u16string_view restOfPattern = pattern.substr(i + 1);
            // Tries every length for the star, the empty one included. For "A*C" and "ABBC" the
            // rest is "C", and k runs from 1 until the suffix at 3 matches.
            for (std::size_t k = i; k <= value.size(); ++k) {
                if (HaveEqualDepth(restOfPattern, value.substr(k)) && MatchCharacters(restOfPattern, value.substr(k))) {
                    return true;
                }
            }
            return false;
        }
        if (i >= value.size() || (pattern[i] != WildcardOneChar && pattern[i] != value[i])) {
            return false;
        }
    }
    // Reached only without a star, so any surplus in the value is a mismatch; an empty pattern
    // matches only an empty value.
    return pattern.size() == value.size();
}

} // namespace

std::string StartBuilder() {
    return {};
}

std::string FinishBuilder(const std::string& builder) {
    return builder;
}

std::string DictionaryToQuery(const QueryParameters& parms) {
    std::vector<std::string> pairs;
    for (const auto& [key, value] : parms) {
        pairs.push_back(key + QueryAssign + value);
    }
    // The separator is a single char without a terminator, so its length has to be given.
    return Strings::Join(pairs, {&QuerySeparator, 1});
}

QueryParameters QueryToDictionary(std::string_view query) {
    QueryParameters parameters;
    for (const std::string& piece : Strings::Split(query, QuerySeparator, true)) {
        const std::vector<std::string> parts = Strings::Split(piece, QueryAssign);
        // Decoding follows the splitting, so an escaped separator stays part of its text:
        // "a=1%262" gives "a" the value "1&2".
        parameters.Set(PercentEncoding::Decode(parts[0]), parts.size() > 1 ? PercentEncoding::Decode(parts[1]) : "");
    }
    return parameters;
}

std::string GetJoinedUrlParams(const std::vector<std::pair<std::string, std::string>>& parms) {
    std::string text;
    for (const auto& [key, value] : parms) {
        // Every pair brings its own leading "&", so the result continues a query that already has
        // a parameter.
        text += QuerySeparator + key + QueryAssign + PercentEncoding::Encode(value, "-._~");
    }
    return text;
}

std::string FixBaseUri(std::string_view uri) {
    return uri.ends_with(UriSeparator) ? std::string(uri) : std::string(uri) + UriSeparator;
}

std::string CombineUri(std::optional<std::string_view> baseUri, std::string_view relUri) {
    // For a text that is empty or all slashes the search gives npos, which the minimum turns into
    // the whole length. "a/b" and "//c" combine to "a/b/c".
    relUri.remove_prefix(std::min(relUri.find_first_not_of(UriSeparator), relUri.size()));
    return (baseUri ? FixBaseUri(*baseUri) : "").append(relUri);
}

bool StartsWith(std::string_view a, std::string_view b) {
    return a.starts_with(b);
}

bool EndsWith(std::string_view a, std::string_view b) {
    return a.ends_with(b);
}

bool IsWildcard(std::string_view path) {
    return path.find(WildcardOneChar) != path.npos || path.find(WildcardMultiChar) != path.npos;
}

bool GlobMatch(std::string_view pattern, std::string_view value) {
    const bool isDeep = pattern.find(WildcardDeep) != pattern.npos;
    const std::u16string wanted = Strings::ToUtf16(Strings::ToUpper(Strings::Replace(pattern, WildcardDeep, "*")));
    const std::u16string given = Strings::ToUtf16(Strings::ToUpper(value));
    return (isDeep || HaveEqualDepth(wanted, given)) && MatchCharacters(wanted, given);
}

// The "Z" is appended without any conversion, so the reading must already be in UTC.
std::string GetIsoTimeStr(DateTime dt) {
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", dt.Year(), dt.Month(), dt.Day(), dt.Hour(), dt.Minute(),
                       dt.Second());
}

std::string GetIsoTimeStr(std::string_view dts) {
    if (dts.size() != 8 || dts.find_first_not_of("0123456789") != dts.npos) {
        throw FormatException(fmt::format("'{}' is not a date of the form yyyyMMdd.", dts));
    }
    // The check above leaves eight digits, which fit an int: 20240315 splits into 2024, 3 and 15.
    // An impossible day such as "20240231" passes that check and throws in FromDate.
    const int digits = *ParseInt(dts);
    return GetIsoTimeStr(DateTime::FromDate(digits / 10000, digits / 100 % 100, digits % 100));
}

std::vector<std::uint8_t> GetBytes(std::string_view str) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : Strings::ToUtf16(str)) {
        // Shifting fixes the byte order on every platform: U+20AC becomes AC 20.
        bytes.push_back(unit & 0xFF);
        bytes.push_back(unit >> 8);
    }
    return bytes;
}

std::string GetString(std::span<const std::uint8_t> bytes) {
    // An even count keeps index + 1 below within the span.
    if (bytes.size() % 2 != 0) {
        throw ArgumentException("UTF-16 text has an even number of bytes.");
    }
    std::u16string units;
    for (std::size_t index = 0; index < bytes.size(); index += 2) {
        units.push_back(static_cast<char16_t>(bytes[index] | bytes[index + 1] << 8));
    }
    return Strings::FromUtf16(units);
}

void ParseServer(std::string_view input, std::string& addr, int& port) {
    const std::vector<std::string> parts = Strings::Split(input, ServerSeparator);
    addr = parts.empty() ? "" : parts[0];
    port = parts.size() > 1 ? ParseInt(parts[1]).value_or(0) : 0;
}

} // namespace Tessaro::Utils::StringUtils
