#pragma once

#include "framework/device/hardware/i_device_info.h"
#include "framework/device/hardware/stored.h"

namespace Tessaro::Hardware {

/// What the package manager and the default locale say. It exists only on Android.
class AndroidAppInfo final : public Velder::Object, public IAppInfo {
public:
    AndroidAppInfo();

    std::string SeedId() const override;
    std::string Id() const override;
    std::string Version() const override;
    std::string ShortVersion() const override;
    std::string Language() const override;
    std::string Country() const override;

private:
    Stored<std::string> _version;
    Stored<std::string> _shortVersion;
    Stored<std::string> _language;
    Stored<std::string> _country;
};

/// What the activity manager says, read anew each time. A figure that cannot be read is 0.
class AndroidMemoryInfo final : public Velder::Object, public IMemoryInfo {
public:
    std::uint64_t TotalMemory() const override;
    std::uint64_t FreeMemory() const override;
    std::uint64_t UsedMemory() const override;
    std::uint64_t ActiveMemory() const override;
};

/// The file system of the data directory, read anew each time. A figure that cannot be read is 0.
class AndroidStorageInfo final : public Velder::Object, public IStorageInfo {
public:
    std::uint64_t TotalStorage() const override;
    std::uint64_t FreeStorage() const override;
    std::uint64_t UsedStorage() const override;
};

/// The engine's view of the network, with the proxy that Android's settings name.
class AndroidNetworkInfo final : public Velder::Object, public INetworkInfo {
public:
    INetworkInfoStatus Connectivity() const override;
    std::string Proxy() const override;
    std::string IpAddress() const override;

private:
    Stored<std::string> _proxy;
};

} // namespace Tessaro::Hardware
