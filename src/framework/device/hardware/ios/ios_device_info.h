#pragma once

#include "framework/device/hardware/base_device_info.h"
#include "framework/device/hardware/stored.h"

namespace Tessaro::Hardware {

/// Device facts read from the application's iOS part. The identifier is made once and kept in the keychain.
class IosDeviceInfo final : public BaseDeviceInfo {
public:
    static constexpr const char* UidKeychainItemId = "TQDeviceID";
    static constexpr const char* UidKeychainAccessGroup = "es.tessaro";

    IosDeviceInfo();

    std::string String() const override;
    std::string Uid() const override;
    std::string Platform() const override { return "ios"; }
    std::string PlatformVersion() const override;
    std::string Architecture() const override;
    std::string AdvertisingId() const override;
    bool AdvertisingIdEnabled() const override;
    int CpuFreq() const override { return CpuFreqOfModel(Model()); }

    /// iOS does not tell the frequency, so it is looked up by model. -1 for an unknown one.
    static int CpuFreqOfModel(const std::string& model);

private:
    Velder::Rect ReadSafeArea() const override;

    Stored<std::string> _string;
    Stored<std::string> _uid;
    Stored<std::string> _platformVersion;
    Stored<std::string> _architecture;
    Stored<std::string> _advertisingId;
};

} // namespace Tessaro::Hardware
