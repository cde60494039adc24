/*
 * Brings links and payloads of key-value pairs into one URI form and splits it into scheme, host,
 * path and query. Text that is no URI is read as query pairs. ReadPairs picks a scheme from the
 * payload, drops the routing keys, builds a URI and passes it to ReadUri, so both ways fill the
 * fields through the same code.
 */
#include "framework/device/appevents/app_source.h"

#include "engine/core/text/strings.h"
#include "framework/core/text/string_utils.h"
#include "framework/data/query/percent_encoding.h"

#include <algorithm>
#include <cctype>

using namespace Velder;

namespace Tessaro::AppEvents {
namespace {

constexpr char QuerySeparator = '?';
constexpr const char* SourceTitleKey = "title";
constexpr const char* SourceTextKey = "text";
constexpr const char* SourceKeyOrigin = "tq_origin";
constexpr const char* SourceKeyFacebookLink = "applink_data";
constexpr const char* SourceValueLocalNotification = "local_notification";
constexpr const char* SourceValuePushNotification = "push_notification";
constexpr const char* SourceValueWidget = "widget";

const OrderedMap<std::string, std::string>& OriginMapping() {
    static const OrderedMap<std::string, std::string> mapping = {
        {SourceValueLocalNotification, AppSource::LocalNotificationScheme},
        {SourceValuePushNotification, AppSource::PushNotificationScheme},
        {SourceValueWidget, AppSource::WidgetScheme},
    };
    return mapping;
}

/// For each scheme of ours, the keys that only served to route the payload.
const OrderedMap<std::string, std::vector<std::string>>& SourceFilters() {
    // Every scheme that SchemeOf can return needs an entry, even an empty one, because ReadPairs
    // looks it up with At. The keys also decide what IsCustomScheme accepts.
    static const OrderedMap<std::string, std::vector<std::string>> filters = {
        {AppSource::LocalNotificationScheme,
         {SourceKeyOrigin, SourceTitleKey, SourceTextKey, "alarmId", "android.intent.extra.ALARM_COUNT"}},
        {AppSource::PushNotificationScheme, {SourceKeyOrigin, SourceTitleKey, SourceTextKey}},
        {AppSource::WidgetScheme, {SourceKeyOrigin}},
        {AppSource::FacebookScheme, {}},
        {AppSource::OthersScheme, {"profile"}},
    };
    return filters;
}

std::string SchemeOf(const AppSource::Pairs& pairs) {
    // A named origin wins over the Facebook key. Pairs with neither fall under "others".
    if (const std::string* origin = pairs.Find(SourceKeyOrigin)) {
        return OriginMapping().At(*origin);
    }
    return pairs.Contains(SourceKeyFacebookLink) ? AppSource::FacebookScheme : AppSource::OthersScheme;
}

/// Keeps a key or a value from adding or cutting parameters.
std::string EscapeSeparators(std::string text) {
    // The percent sign must come first; otherwise the signs that the other escapes bring in would
    // be escaped again. "a&b%" becomes "a&b%25" and then "a%26b%25".
    for (const char* separator : {"%", "&", "=", "#"}) {
        text = Strings::Replace(text, separator, Attributes::PercentEncoding::Encode(separator));
    }
    return text;
}

bool IsScheme(std::string_view text) {
    // The parameter is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can hold.
    const auto isSchemeCharacter = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) &&
           std::ranges::all_of(text, isSchemeCharacter);
}

std::string HostOf(std::string_view authority) {
    // Drops user information. Without an "@", rfind gives npos, and adding 1 wraps it to 0, so
    // nothing is removed.
    authority.remove_prefix(authority.rfind('@') + 1);
    // The colons inside a bracketed IPv6 address do not start a port. For "[::1]:80" the search
    // begins at the bracket at 4, finds the colon at 5 and leaves "[::1]".
    const std::size_t endOfBrackets = authority.starts_with('[') ? authority.find(']') : 0;
    return Strings::ToLower(authority.substr(0, authority.find(':', endOfBrackets)));
}

} // namespace

AppSource::AppSource(const std::string& text) {
    // In "a=b:c" the part before the colon holds "=", which no scheme may contain, so the text is
    // read as pairs.
    if (!ReadUri(text)) {
        ReadPairs(Utils::StringUtils::QueryToDictionary(text));
    }
}

AppSource::AppSource(Pairs pairs) {
    ReadPairs(std::move(pairs));
}

AppSource::Pairs AppSource::Parameters() const {
    return Utils::StringUtils::QueryToDictionary(_query);
}

bool AppSource::IsCustomScheme() const {
    return SourceFilters().Contains(_scheme);
}

bool AppSource::ReadUri(const std::string& text) {
    std::string_view rest = text;
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || !IsScheme(rest.substr(0, colon))) {
        return false;
    }
    _uri = text;
    _scheme = Strings::ToLower(rest.substr(0, colon));

    // The fragment goes first, so a question mark inside it starts no query. A scheme cannot
    // contain "#", so the colon always lies before the cut. ToString still returns the fragment.
    rest = rest.substr(0, rest.find('#')).substr(colon + 1);
    if (const std::size_t query = rest.find(QuerySeparator); query != std::string_view::npos) {
        _query = rest.substr(query);
        // Removes every leading question mark. If there is nothing else, find_first_not_of gives
        // npos and the query becomes empty.
        _query.erase(0, _query.find_first_not_of(QuerySeparator));
        rest = rest.substr(0, query);
    }
    if (rest.starts_with("//")) {
        const std::size_t path = rest.find('/', 2);
        _host = HostOf(rest.substr(0, path).substr(2));
        // An authority without a path gets "/". Without "//" the host stays empty and the whole
        // rest is the path.
        rest = path == std::string_view::npos ? "/" : rest.substr(path);
    }
    _path = Attributes::PercentEncoding::Decode(rest);
    return true;
}

void AppSource::ReadPairs(Pairs pairs) {
    const std::string scheme = SchemeOf(pairs);
    for (const std::string& key : SourceFilters().At(scheme)) {
        pairs.Remove(key);
    }
    if (pairs.empty() && scheme == OthersScheme) {
        return;
    }
    Pairs escaped;
    for (const auto& [key, value] : pairs) {
        escaped.Set(EscapeSeparators(key), EscapeSeparators(value));
    }
    // Analytics and scripts know the text form with its two question marks.
    ReadUri(scheme + "://localhost/" + (pairs.empty() ? "" : "??" + Utils::StringUtils::DictionaryToQuery(escaped)));
}

} // namespace Tessaro::AppEvents
