#pragma once

#include "framework/device/hardware/i_device_info.h"
#include "framework/device/hardware/stored.h"

namespace Tessaro::Hardware {

/// The application as its iOS part describes it.
class IosAppInfo final : public Velder::Object, public IAppInfo {
public:
    std::string SeedId() const override;
    std::string Id() const override;
    std::string Version() const override;
    std::string ShortVersion() const override;
    std::string Language() const override;
    std::string Country() const override;

private:
    Stored<std::string> _seedId;
    Stored<std::string> _id;
    Stored<std::string> _version;
    Stored<std::string> _shortVersion;
    Stored<std::string> _language;
    Stored<std::string> _country;
};

/// Memory as the iOS part reports it.
class IosMemoryInfo final : public Velder::Object, public IMemoryInfo {
public:
    std::uint64_t TotalMemory() const override;
    std::uint64_t FreeMemory() const override;
    std::uint64_t UsedMemory() const override;
    std::uint64_t ActiveMemory() const override;
};

/// Storage as the iOS part reports it.
class IosStorageInfo final : public Velder::Object, public IStorageInfo {
public:
    std::uint64_t TotalStorage() const override;
    std::uint64_t FreeStorage() const override;
    std::uint64_t UsedStorage() const override;
};

/// The network as the iOS part reports it.
class IosNetworkInfo final : public Velder::Object, public INetworkInfo {
public:
    INetworkInfoStatus Connectivity() const override;
    std::string Proxy() const override;
    std::string IpAddress() const override;
};

} // namespace Tessaro::Hardware
