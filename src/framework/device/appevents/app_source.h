#pragma once

#include "engine/core/ordered_map.h"

#include <string>

namespace Tessaro::AppEvents {

/// How the application was opened, as one URI: from a link, or from a notification, widget or Facebook, whose payload
/// becomes the query under a scheme of ours. Opened from its icon it has no URI, and every text is empty.
class AppSource {
public:
    using Pairs = Velder::OrderedMap<std::string, std::string>;

    static constexpr const char* LocalNotificationScheme = "local";
    static constexpr const char* PushNotificationScheme = "push";
    static constexpr const char* WidgetScheme = "widget";
    static constexpr const char* FacebookScheme = "facebook";
    static constexpr const char* OthersScheme = "others";

    AppSource() = default;
    /// Takes an absolute URI, or else URL-query pairs.
    explicit AppSource(const std::string& text);
    /// Throws for an origin that it does not know.
    explicit AppSource(Pairs pairs);

    const std::string& Scheme() const { return _scheme; }
    const std::string& Host() const { return _host; }
    /// Unescaped.
    const std::string& Path() const { return _path; }
    /// Without the question marks in front.
    const std::string& Query() const { return _query; }
    Pairs Parameters() const;

    bool Empty() const { return _uri.empty(); }
    bool IsOpenFromIcon() const { return Empty(); }
    bool IsCustomScheme() const;
    const std::string& ToString() const { return _uri; }

private:
    bool ReadUri(const std::string& text);
    void ReadPairs(Pairs pairs);

    std::string _uri;
    std::string _scheme;
    std::string _host;
    std::string _path;
    std::string _query;
};

} // namespace Tessaro::AppEvents
