#include "framework/device/hardware/tessaro_device_info.h"

#include "engine/core/application.h"
#include "framework/device/hardware/ios/ios_device_info.h"
#include "framework/device/hardware/velder/velder_device_info.h"

using namespace Velder;

namespace Tessaro::Hardware {

Ref<IDeviceInfo> CreatePlatformDeviceInfo() {
    switch (Application::Settings().platform) {
    case RuntimePlatform::Android:
        return Make<TessaroDeviceInfo>();
    case RuntimePlatform::IPhonePlayer:
        return Make<IosDeviceInfo>();
    default:
        return Make<VelderDeviceInfo>();
    }
}

} // namespace Tessaro::Hardware
