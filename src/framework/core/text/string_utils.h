#pragma once

#include "engine/core/ordered_map.h"
#include "engine/core/text/format.h"
#include "framework/core/time/date_time.h"

namespace Tessaro::Utils::StringUtils {

inline constexpr char QuerySeparator = '&';
inline constexpr char QueryAssign = '=';
inline constexpr char WildcardOneChar = '?';
inline constexpr char WildcardMultiChar = '*';
inline constexpr std::string_view WildcardDeep = "**";
inline constexpr std::string_view DefaultJoinSeparator = ", ";
inline constexpr char UriSeparator = '/';
inline constexpr char ServerSeparator = ':';

using QueryParameters = Velder::OrderedMap<std::string, std::string>;

/// The text of a number, of a text, or of anything that has or points to something with `ToString`.
template <class T>
std::string TextOf(const T& item) {
    if constexpr (requires { item->ToString(); }) {
        return item ? item->ToString() : "";
    } else if constexpr (requires { item.ToString(); }) {
        return item.ToString();
    } else {
        return Velder::ToText(item);
    }
}

/// A text builder is a plain `std::string`; a fresh one for each call.
std::string StartBuilder();
std::string FinishBuilder(const std::string& builder);

/// Empty handles are left out.
template <class Items>
std::string Join(const Items& objs, std::string_view sep = DefaultJoinSeparator) {
    std::string text;
    std::string_view separator;
    for (const auto& item : objs) {
        if constexpr (requires { item->ToString(); }) {
            if (!item) {
                continue;
            }
        }
        text.append(std::exchange(separator, sep)).append(TextOf(item));
    }
    return text;
}

/// Each key and value as {0} and {1} of the format.
template <class Map>
std::string DictToString(const Map& items, std::string_view format = {}) {
    std::string text;
    for (const auto& [key, value] : items) {
        text += Velder::Format(format.empty() ? "{0}='{1}' " : format, TextOf(key), TextOf(value));
    }
    return text;
}

/// Escapes nothing.
std::string DictionaryToQuery(const QueryParameters& parms);
/// Decodes percent escapes but not "+". What follows a second "=" is dropped.
QueryParameters QueryToDictionary(std::string_view query);
/// "&key=value" for each pair, with the values escaped.
std::string GetJoinedUrlParams(const std::vector<std::pair<std::string, std::string>>& parms);

/// Makes sure of a final "/".
std::string FixBaseUri(std::string_view uri);
std::string CombineUri(std::optional<std::string_view> baseUri, std::string_view relUri);

/// Case-sensitive, by character codes; the empty text begins and ends every text.
bool StartsWith(std::string_view a, std::string_view b);
bool EndsWith(std::string_view a, std::string_view b);

bool IsWildcard(std::string_view path);
/// Ignores case. "?" is one character and "*" any number within a path segment; with "**" stars cross segments.
bool GlobMatch(std::string_view pattern, std::string_view value);

/// "yyyyMMddTHHmmssZ", with the reading as it is.
std::string GetIsoTimeStr(DateTime dt);
/// The same for the midnight of a day given as "yyyyMMdd".
std::string GetIsoTimeStr(std::string_view dts);

/// To and from UTF-16, low byte first.
std::vector<std::uint8_t> GetBytes(std::string_view str);
std::string GetString(std::span<const std::uint8_t> bytes);

/// Splits "host:port". A missing or unreadable port is 0.
void ParseServer(std::string_view input, std::string& addr, int& port);

} // namespace Tessaro::Utils::StringUtils
