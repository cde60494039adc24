#include "framework/device/hardware/hardware_installer.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/collections/native/velder_native_utils.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/device/hardware/analyzer/storage_analyzer.h"
#include "framework/device/hardware/empty_device_info.h"
#include "framework/device/hardware/tessaro_device_info.h"
#include "framework/device/hardware/velder/velder_info_parts.h"

using namespace Velder;
using namespace Tessaro::Dependency;
using namespace Tessaro::Utils;

namespace Tessaro::Hardware {
namespace {

void Override(std::string& fact, const std::string& setting) {
    if (!setting.empty()) {
        fact = setting;
    }
}

} // namespace

VELDER_REGISTER(HardwareInstaller);

void HardwareInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("AppSeedId", &SettingsData::AppSeedId);
    type.Field("AppId", &SettingsData::AppId);
    type.Field("AppVersion", &SettingsData::AppVersion);
    type.Field("AppShortVersion", &SettingsData::AppShortVersion);
    type.Field("AppLanguage", &SettingsData::AppLanguage);
    type.Field("AppCountry", &SettingsData::AppCountry);
    type.Field("StorageAnalyzer", &SettingsData::StorageAnalyzer);
}

void HardwareInstaller::Describe(TypeBuilder<HardwareInstaller>& type) {
    type.Field("Settings", &HardwareInstaller::Settings);
}

void HardwareInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IDeviceInfo>().ToMethod(this, &HardwareInstaller::CreateDeviceInfo,
                                           &HardwareInstaller::SetupDeviceInfo);
    container.Bind<IMemoryInfo>().ToGetter<IDeviceInfo>([](const auto& device) { return device->MemoryInfo(); });
    container.Bind<IStorageInfo>().ToGetter<IDeviceInfo>([](const auto& device) { return device->StorageInfo(); });
    container.Bind<IAppInfo>().ToGetter<IDeviceInfo>([](const auto& device) { return device->AppInfo(); });
    container.Bind<INetworkInfo>().ToGetter<IDeviceInfo>([](const auto& device) { return device->NetworkInfo(); });
    container.Bind<IStorageAnalyzer>().ToMethod(this, &HardwareInstaller::CreateStorageAnalyzer);
    container.Bind<INativeUtils>().ToMethod(this, &HardwareInstaller::CreateNativeUtils);
}

Ref<INativeUtils> HardwareInstaller::CreateNativeUtils(IResolutionContainer& container) const {
    // One build serves every host here, so the running platform picks what a build for it would bind.
    switch (Application::Settings().platform) {
    case RuntimePlatform::Android:
        return CreateAndroidNativeUtils(container);
    case RuntimePlatform::IPhonePlayer:
        return CreateIosNativeUtils(container);
    default:
        return CreateVelderNativeUtils(container);
    }
}

Ref<INativeUtils> HardwareInstaller::CreateAndroidNativeUtils(IResolutionContainer& container) const {
    return Make<AndroidNativeUtils>(container.Resolve<IAppInfo>());
}

Ref<INativeUtils> HardwareInstaller::CreateIosNativeUtils(IResolutionContainer& container) const {
    return Make<IosNativeUtils>(container.Resolve<IAppInfo>());
}

Ref<INativeUtils> HardwareInstaller::CreateVelderNativeUtils(IResolutionContainer& container) const {
    return Make<VelderNativeUtils>(container.Resolve<IAppInfo>());
}

Ref<INativeUtils> HardwareInstaller::CreateEmptyNativeUtils() const {
    return Make<EmptyNativeUtils>();
}

Ref<IDeviceInfo> HardwareInstaller::CreateDeviceInfo(IResolutionContainer&) const {
    return CreatePlatformDeviceInfo();
}

void HardwareInstaller::SetupDeviceInfo(IResolutionContainer&, const Ref<IDeviceInfo>& info) const {
    if (const Ref<EmptyAppInfo> empty = info->AppInfo().As<EmptyAppInfo>()) {
        Override(empty->Values.SeedId, Settings.AppSeedId);
        Override(empty->Values.Id, Settings.AppId);
        Override(empty->Values.Version, Settings.AppVersion);
        Override(empty->Values.ShortVersion, Settings.AppShortVersion);
        Override(empty->Values.Language, Settings.AppLanguage);
        Override(empty->Values.Country, Settings.AppCountry);
    } else if (const Ref<VelderAppInfo> engineOnly = info->AppInfo().As<VelderAppInfo>()) {
        Override(engineOnly->Values.ShortVersion, Settings.AppShortVersion);
    }
}

Ref<IStorageAnalyzer> HardwareInstaller::CreateStorageAnalyzer(IResolutionContainer& container) const {
    const Ref<IStorageInfo> storage = container.Resolve<IStorageInfo>();
    return Make<StorageAnalyzer>(storage, container.Resolve<IUpdateScheduler>(), Settings.StorageAnalyzer);
}

} // namespace Tessaro::Hardware
