#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tessaro::Network {

/// An absolute URI. Characters that may not stand in one, such as blanks, are escaped when it is read.
class Uri {
public:
    /// Throws `FormatException` for a text that is not an absolute URI.
    explicit Uri(std::string_view text);
    static std::optional<Uri> TryParse(std::string_view text);
    /// Carries the query of a request that has no address yet.
    static Uri Placeholder();

    /// Scheme, authority and path.
    const std::string& UpToPath() const { return _upToPath; }
    std::string Path() const;
    /// Without the question mark.
    const std::string& Query() const { return _query; }
    void SetQuery(std::string query) { _query = std::move(query); }

    std::string ToString() const;
    bool operator==(const Uri&) const = default;

private:
    Uri() = default;

    std::string _upToPath;
    std::string _query;
    std::string _fragment;
};

} // namespace Tessaro::Network
