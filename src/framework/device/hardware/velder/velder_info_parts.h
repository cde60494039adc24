#pragma once

#include "framework/device/hardware/i_device_info.h"
#include "framework/device/hardware/stored.h"

namespace Tessaro::Hardware {

/// Application facts for a host with no package. Unless set, the version is the current minute and the language the
/// system's at the first question.
class VelderAppInfo final : public Velder::Object, public IAppInfo {
public:
    struct {
        std::string SeedId;
        std::string Id;
        std::string Version;
        std::string ShortVersion;
        std::string Language;
        std::string Country;
    } Values;

    std::string SeedId() const override { return Values.SeedId; }
    std::string Id() const override { return Values.Id; }
    std::string Version() const override;
    std::string ShortVersion() const override { return Values.ShortVersion; }
    std::string Language() const override;
    std::string Country() const override { return Values.Country; }

private:
    /// The system's, as it was when first asked for.
    Stored<std::string> _systemLanguage;
};

/// The network as the operating system reports it.
class VelderNetworkInfo final : public Velder::Object, public INetworkInfo {
public:
    static constexpr const char* DefaultTestUri = "http://backend.zarn.invalid/";

    /// The proxy reported is the one that serves the test address.
    explicit VelderNetworkInfo(std::string testUri = DefaultTestUri) : _testUri(std::move(testUri)) {}

    INetworkInfoStatus Connectivity() const override;
    std::string Proxy() const override;
    std::string IpAddress() const override;

private:
    std::string _testUri;
};

} // namespace Tessaro::Hardware
