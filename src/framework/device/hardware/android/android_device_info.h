#pragma once

#include "framework/device/hardware/base_device_info.h"
#include "framework/device/hardware/stored.h"

namespace Host {
class JavaObject;
}

namespace Tessaro::Hardware {

/// Device facts read from Android through the Java bridge.
class AndroidDeviceInfo : public BaseDeviceInfo {
public:
    AndroidDeviceInfo();

    std::string String() const override;
    std::string Uid() const override;
    std::string Platform() const override { return "android"; }
    std::string PlatformVersion() const override;
    std::string Architecture() const override;
    std::string AdvertisingId() const override;
    bool AdvertisingIdEnabled() const override;

    /// Takes the name of the constant in `android.content.Context` that names the service.
    static Host::JavaObject GetSystemService(const std::string& name);
    static Host::JavaObject ActivityManager();

private:
    bool IsGooglePlayServicesAvailable() const;

    Stored<std::string> _string;
    Stored<std::string> _uid;
    Stored<std::string> _platformVersion;
    Stored<std::string> _architecture;
    Stored<bool> _isGooglePlayServicesAvailable;
    Stored<std::string> _advertisingId;
    Stored<bool> _advertisingIdEnabled;
};

} // namespace Tessaro::Hardware
