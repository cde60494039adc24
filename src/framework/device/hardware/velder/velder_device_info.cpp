#include "framework/device/hardware/velder/velder_device_info.h"

#include "engine/core/application.h"
#include "framework/device/hardware/empty_device_info.h"
#include "framework/device/hardware/velder/velder_info_parts.h"
#include "host/machine/machine.h"

using namespace Velder;

namespace Tessaro::Hardware {

VelderDeviceInfo::VelderDeviceInfo() {
    _memoryInfo = Make<EmptyMemoryInfo>();
    _storageInfo = Make<EmptyStorageInfo>();
    _appInfo = Make<VelderAppInfo>();
    _networkInfo = Make<VelderNetworkInfo>();
}

std::string VelderDeviceInfo::Platform() const {
    if (!Values.Platform.empty()) {
        return Values.Platform;
    }
    switch (Application::Settings().platform) {
    case RuntimePlatform::Android:
        return "android";
    case RuntimePlatform::IPhonePlayer:
        return "ios";
    case RuntimePlatform::TvOS:
        return "tvos";
    default:
        return "velder";
    }
}

std::string VelderDeviceInfo::PlatformVersion() const {
    return Host::Machine::OperatingSystem();
}

} // namespace Tessaro::Hardware
