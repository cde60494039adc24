#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/object.h"
#include "framework/device/hardware/i_app_info.h"
#include "framework/device/hardware/i_memory_info.h"
#include "framework/device/hardware/i_network_info.h"
#include "framework/device/hardware/i_storage_info.h"

namespace Tessaro::Hardware {

/// The single source of facts about the device. A text that is not known is empty.
class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;

    /// Maker and model.
    virtual std::string String() const = 0;
    virtual std::string Uid() const = 0;
    virtual Velder::Ref<IMemoryInfo> MemoryInfo() const = 0;
    virtual Velder::Ref<IStorageInfo> StorageInfo() const = 0;
    virtual Velder::Ref<IAppInfo> AppInfo() const = 0;
    virtual Velder::Ref<INetworkInfo> NetworkInfo() const = 0;
    /// "android", "ios", "tvos" or "velder".
    virtual std::string Platform() const = 0;
    virtual std::string PlatformVersion() const = 0;
    virtual std::string Architecture() const = 0;
    virtual std::string Model() const = 0;
    /// The English name of the system language.
    virtual std::string Language() const = 0;
    virtual std::string AdvertisingId() const = 0;
    virtual bool AdvertisingIdEnabled() const = 0;
    /// Whether the system is known to be tampered with. No platform layer has a way to tell, so none reports it.
    virtual bool Rooted() const { return false; }
    virtual int MaxTextureSize() const = 0;
    virtual Velder::Vector2 ScreenSize() const = 0;
    virtual Velder::Rect SafeAreaRectSize() const = 0;
    virtual float ScreenDpi() const = 0;
    virtual int CpuCores() const = 0;
    /// In MHz.
    virtual int CpuFreq() const = 0;
    virtual std::string CpuModel() const = 0;
    virtual std::string CpuArchitecture() const = 0;
    virtual std::string OpenglVendor() const = 0;
    virtual std::string OpenglRenderer() const = 0;
    virtual std::string OpenglExtensions() const = 0;
    virtual int OpenglShadingVersion() const = 0;
    virtual std::string OpenglVersion() const = 0;
    /// In megabytes.
    virtual int OpenglMemorySize() const = 0;

    std::string IDFA() const { return AdvertisingId(); }
    std::string ToString() const;
};

/// The text forms of a device and of its parts, which their own `ToString` give as well. Each part that a device has
/// follows its facts under a heading of its own.
namespace InfoToStringExtension {

std::string ToString(const IDeviceInfo& info);
std::string ToString(const IAppInfo& info);
std::string ToString(const IMemoryInfo& info);
std::string ToString(const IStorageInfo& info);
std::string ToString(const INetworkInfo& info);

} // namespace InfoToStringExtension

} // namespace Tessaro::Hardware
