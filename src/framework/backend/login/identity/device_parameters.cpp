#include "framework/backend/login/identity/device_parameters.h"

#include "engine/core/text/format.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/hardware/i_device_info.h"

using namespace Velder;
using Tessaro::Attributes::AttrDic;

namespace Tessaro::Login {

Ref<AttrDic> DeviceParameters(const Hardware::IDeviceInfo& device, const std::string& clientLanguage,
                              const std::string& privilegeToken) {
    const Ref<Hardware::IAppInfo> app = device.AppInfo();
    const Ref<AttrDic> parameters = AttrDic::Of({
        {"device_model", device.String()},
        {"client_version", app->ShortVersion()},
        {"platform", device.Platform()},
        {"client_language", clientLanguage},
        {"device_language", app->Language()},
        {"client_build", app->Version()},
        {"client_appid", app->Id()},
        {"device_os", device.PlatformVersion()},
        {"device_adid", device.AdvertisingId()},
        {"device_adid_enabled", device.AdvertisingIdEnabled() ? "1" : "0"},
        {"device_rooted", device.Rooted() ? "1" : "0"},
        {"privileged_session_token", privilegeToken},
        {"device_total_memory", ToText(device.MemoryInfo()->TotalMemory())},
        {"device_used_memory", ToText(device.MemoryInfo()->UsedMemory())},
        {"device_total_storage", ToText(device.StorageInfo()->TotalStorage())},
        {"device_used_storage", ToText(device.StorageInfo()->UsedStorage())},
        {"device_max_texture_size", device.MaxTextureSize()},
        {"device_screen_width", ToText(device.ScreenSize().x)},
        {"device_screen_height", ToText(device.ScreenSize().y)},
        {"device_screen_dpi", ToText(device.ScreenDpi())},
        {"device_cpu_cores", device.CpuCores()},
        {"device_cpu_freq", device.CpuFreq()},
        {"device_cpu_model", device.CpuModel()},
        {"device_opengl_vendor", device.OpenglVendor()},
        {"device_opengl_renderer", device.OpenglRenderer()},
        {"device_opengl_shading", device.OpenglShadingVersion()},
        {"device_opengl_version", device.OpenglVersion()},
        {"device_opengl_memory", device.OpenglMemorySize()},
    });
    if (privilegeToken.empty()) {
        parameters->Remove("privileged_session_token");
    }
    return parameters;
}

} // namespace Tessaro::Login
