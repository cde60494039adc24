#pragma once

#include <string>

namespace Tessaro::Hardware {

/// The installed application, and the locale that it runs in.
class IAppInfo {
public:
    virtual ~IAppInfo() = default;

    virtual std::string SeedId() const = 0;
    virtual std::string Id() const = 0;
    /// The build number.
    virtual std::string Version() const = 0;
    /// The version that players see.
    virtual std::string ShortVersion() const = 0;
    virtual std::string Language() const = 0;
    virtual std::string Country() const = 0;

    std::string ToString() const;
};

} // namespace Tessaro::Hardware
