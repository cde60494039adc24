#pragma once

#include "framework/device/hardware/i_device_info.h"

namespace Tessaro::Hardware {

/// Holds the four parts and answers what every platform takes from the engine: screen, processor and graphics.
class BaseDeviceInfo : public Velder::Object, public IDeviceInfo {
public:
    Velder::Ref<IMemoryInfo> MemoryInfo() const override { return _memoryInfo; }
    Velder::Ref<IStorageInfo> StorageInfo() const override { return _storageInfo; }
    Velder::Ref<IAppInfo> AppInfo() const override { return _appInfo; }
    Velder::Ref<INetworkInfo> NetworkInfo() const override { return _networkInfo; }

    std::string Model() const override;
    std::string Language() const override;
    /// The first size that is not zero is kept for good.
    Velder::Vector2 ScreenSize() const override;
    Velder::Rect SafeAreaRectSize() const override;
    float ScreenDpi() const override;
    int CpuCores() const override;
    int CpuFreq() const override;
    std::string CpuModel() const override;
    std::string CpuArchitecture() const override { return Architecture(); }

    int MaxTextureSize() const override;
    std::string OpenglVendor() const override;
    std::string OpenglRenderer() const override;
    std::string OpenglExtensions() const override { return _openglExtensions; }
    void SetOpenglExtensions(std::string extensions) { _openglExtensions = std::move(extensions); }
    int OpenglShadingVersion() const override;
    std::string OpenglVersion() const override;
    int OpenglMemorySize() const override;

protected:
    /// The whole screen, unless the platform knows better.
    virtual Velder::Rect ReadSafeArea() const;

    Velder::Ref<IMemoryInfo> _memoryInfo;
    Velder::Ref<IStorageInfo> _storageInfo;
    Velder::Ref<IAppInfo> _appInfo;
    Velder::Ref<INetworkInfo> _networkInfo;

private:
    mutable Velder::Vector2 _screenSize{};
    mutable Velder::Rect _safeAreaRectSize{};
    std::string _openglExtensions;
};

} // namespace Tessaro::Hardware
