#pragma once

#include "framework/device/hardware/i_device_info.h"

namespace Tessaro::Hardware {

/// Application facts that are whatever they are set to.
class EmptyAppInfo final : public Velder::Object, public IAppInfo {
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
    std::string Version() const override { return Values.Version; }
    std::string ShortVersion() const override { return Values.ShortVersion; }
    std::string Language() const override { return Values.Language; }
    std::string Country() const override { return Values.Country; }
};

/// Memory figures that are whatever they are set to.
class EmptyMemoryInfo final : public Velder::Object, public IMemoryInfo {
public:
    struct {
        std::uint64_t TotalMemory = 0;
        std::uint64_t FreeMemory = 0;
        std::uint64_t UsedMemory = 0;
        std::uint64_t ActiveMemory = 0;
    } Values;

    std::uint64_t TotalMemory() const override { return Values.TotalMemory; }
    std::uint64_t FreeMemory() const override { return Values.FreeMemory; }
    std::uint64_t UsedMemory() const override { return Values.UsedMemory; }
    std::uint64_t ActiveMemory() const override { return Values.ActiveMemory; }
};

/// Storage figures that are whatever they are set to.
class EmptyStorageInfo final : public Velder::Object, public IStorageInfo {
public:
    struct {
        std::uint64_t TotalStorage = 0;
        std::uint64_t FreeStorage = 0;
        std::uint64_t UsedStorage = 0;
    } Values;

    std::uint64_t TotalStorage() const override { return Values.TotalStorage; }
    std::uint64_t FreeStorage() const override { return Values.FreeStorage; }
    std::uint64_t UsedStorage() const override { return Values.UsedStorage; }
};

/// Network facts that are whatever they are set to.
class EmptyNetworkInfo final : public Velder::Object, public INetworkInfo {
public:
    struct {
        INetworkInfoStatus Connectivity = INetworkInfoStatus::Unknown;
        std::string Proxy;
        std::string IpAddress;
    } Values;

    INetworkInfoStatus Connectivity() const override { return Values.Connectivity; }
    std::string Proxy() const override { return Values.Proxy; }
    std::string IpAddress() const override { return Values.IpAddress; }
};

/// Device facts that are whatever they are set to. It starts with the four empty parts.
class EmptyDeviceInfo final : public Velder::Object, public IDeviceInfo {
public:
    EmptyDeviceInfo();

    struct {
        std::string String;
        std::string Uid;
        Velder::Ref<IMemoryInfo> MemoryInfo;
        Velder::Ref<IStorageInfo> StorageInfo;
        Velder::Ref<IAppInfo> AppInfo;
        Velder::Ref<INetworkInfo> NetworkInfo;
        std::string Platform;
        std::string PlatformVersion;
        std::string Architecture;
        std::string Model;
        std::string Language;
        std::string AdvertisingId;
        bool AdvertisingIdEnabled = false;
        int MaxTextureSize = 0;
        Velder::Vector2 ScreenSize{};
        Velder::Rect SafeAreaRectSize{};
        float ScreenDpi = 0;
        int CpuCores = 0;
        int CpuFreq = 0;
        std::string CpuModel;
        std::string CpuArchitecture;
        std::string OpenglVendor;
        std::string OpenglRenderer;
        std::string OpenglExtensions;
        int OpenglShadingVersion = 0;
        std::string OpenglVersion;
        int OpenglMemorySize = 0;
    } Values;

    std::string String() const override { return Values.String; }
    std::string Uid() const override { return Values.Uid; }
    Velder::Ref<IMemoryInfo> MemoryInfo() const override { return Values.MemoryInfo; }
    Velder::Ref<IStorageInfo> StorageInfo() const override { return Values.StorageInfo; }
    Velder::Ref<IAppInfo> AppInfo() const override { return Values.AppInfo; }
    Velder::Ref<INetworkInfo> NetworkInfo() const override { return Values.NetworkInfo; }
    std::string Platform() const override { return Values.Platform; }
    std::string PlatformVersion() const override { return Values.PlatformVersion; }
    std::string Architecture() const override { return Values.Architecture; }
    std::string Model() const override { return Values.Model; }
    std::string Language() const override { return Values.Language; }
    std::string AdvertisingId() const override { return Values.AdvertisingId; }
    bool AdvertisingIdEnabled() const override { return Values.AdvertisingIdEnabled; }
    int MaxTextureSize() const override { return Values.MaxTextureSize; }
    Velder::Vector2 ScreenSize() const override { return Values.ScreenSize; }
    Velder::Rect SafeAreaRectSize() const override { return Values.SafeAreaRectSize; }
    float ScreenDpi() const override { return Values.ScreenDpi; }
    int CpuCores() const override { return Values.CpuCores; }
    int CpuFreq() const override { return Values.CpuFreq; }
    std::string CpuModel() const override { return Values.CpuModel; }
    std::string CpuArchitecture() const override { return Values.CpuArchitecture; }
    std::string OpenglVendor() const override { return Values.OpenglVendor; }
    std::string OpenglRenderer() const override { return Values.OpenglRenderer; }
    std::string OpenglExtensions() const override { return Values.OpenglExtensions; }
    int OpenglShadingVersion() const override { return Values.OpenglShadingVersion; }
    std::string OpenglVersion() const override { return Values.OpenglVersion; }
    int OpenglMemorySize() const override { return Values.OpenglMemorySize; }
};

} // namespace Tessaro::Hardware
