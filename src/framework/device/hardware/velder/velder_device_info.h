#pragma once

#include "framework/device/hardware/base_device_info.h"

namespace Tessaro::Hardware {

/// Device facts for a host that offers only the engine's queries. What those cannot tell can be set.
class VelderDeviceInfo final : public BaseDeviceInfo {
public:
    VelderDeviceInfo();

    struct {
        /// While empty, the running platform decides.
        std::string Platform;
        std::string AdvertisingId;
        bool AdvertisingIdEnabled = false;
        std::string CpuArchitecture;
    } Values;

    std::string String() const override { return Model(); }
    std::string Uid() const override { return "0"; }
    std::string Platform() const override;
    std::string PlatformVersion() const override;
    std::string Architecture() const override { return {}; }
    std::string AdvertisingId() const override { return Values.AdvertisingId; }
    bool AdvertisingIdEnabled() const override { return Values.AdvertisingIdEnabled; }
    std::string CpuArchitecture() const override { return Values.CpuArchitecture; }

    void SetMemoryInfo(Velder::Ref<IMemoryInfo> info) { _memoryInfo = std::move(info); }
    void SetStorageInfo(Velder::Ref<IStorageInfo> info) { _storageInfo = std::move(info); }
    void SetAppInfo(Velder::Ref<IAppInfo> info) { _appInfo = std::move(info); }
    void SetNetworkInfo(Velder::Ref<INetworkInfo> info) { _networkInfo = std::move(info); }
};

} // namespace Tessaro::Hardware
