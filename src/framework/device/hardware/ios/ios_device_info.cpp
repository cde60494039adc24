#include "framework/device/hardware/ios/ios_device_info.h"

#include "engine/core/random.h"
#include "engine/render/screen.h"
#include "framework/device/hardware/ios/ios_info_parts.h"
#include "framework/device/keychain/keychain_item.h"
#include "host/ios/ios_entries.h"

#include <algorithm>
#include <vector>

using namespace Velder;

namespace Tessaro::Hardware {
namespace {

struct ModelsOfFrequency {
    int Megahertz;
    std::vector<std::string_view> Models;
};

const std::vector<ModelsOfFrequency> CpuFreqMap = {
    {412, {"iPhone1,1", "iPod1,1", "iPhone1,2"}},
    {520, {"Watch1,1", "Watch1,2"}},
    {532, {"iPod2,1"}},
    {600, {"iPhone2,1", "iPod3,1"}},
    {800, {"iPhone3,1", "iPhone3,2", "iPhone3,3", "iPod4,1", "AppleTV2,1", "iPhone4,1", "iPod5,1"}},
    {1000,
     {"iPad1,1", "iPad2,1", "iPad2,2", "iPad2,3", "iPad3,1", "iPad3,2", "iPad3,3", "iPad2,5", "iPad2,6", "iPad2,7",
      "AppleTV3,1"}},
    {1100, {"iPod7,1"}},
    {1300,
     {"iPhone5,1", "iPhone5,2", "iPhone5,3", "iPhone5,4", "iPhone6,1", "iPhone6,2", "iPhone6,3", "iPad4,4", "iPad4,5",
      "iPad4,6", "iPad4,7", "iPad4,8", "iPad4,9"}},
    {1400,
     {"iPad3,4", "iPad3,5", "iPad3,6", "iPad4,1", "iPad4,2", "iPad4,3", "iPhone7,2", "iPhone7,1", "AppleTV5,3",
      "iPad5,1", "iPad5,2"}},
    {1500, {"iPad5,3", "iPad5,4"}},
    {1850, {"iPhone8,1", "iPhone8,2", "iPhone8,4"}},
    {2160, {"iPad6,3", "iPad6,4"}},
    {2260, {"iPad6,7", "iPad6,8"}},
    {2340, {"iPhone9,1", "iPhone9,3", "iPhone9,2", "iPhone9,4"}},
};

std::string ReadOrCreateUid() {
    const IosKeychain::KeychainItem item(IosDeviceInfo::UidKeychainItemId, IosDeviceInfo::UidKeychainAccessGroup);
    std::string uid = item.Value().value_or("");
    if (uid.empty()) {
        uid = NewGuid();
        try {
            item.SetValue(uid);
        } catch (const IosKeychain::KeychainItemException&) {
            // The identifier still serves for this run.
        }
    }
    return uid;
}

} // namespace

IosDeviceInfo::IosDeviceInfo() {
    _memoryInfo = Make<IosMemoryInfo>();
    _storageInfo = Make<IosStorageInfo>();
    _appInfo = Make<IosAppInfo>();
    _networkInfo = Make<IosNetworkInfo>();
}

std::string IosDeviceInfo::String() const {
    return _string.Get(Host::TQVelderHardwareGetDeviceString);
}

std::string IosDeviceInfo::Uid() const {
    return _uid.Get(ReadOrCreateUid);
}

std::string IosDeviceInfo::PlatformVersion() const {
    return _platformVersion.Get(Host::TQVelderHardwareGetDevicePlatformVersion);
}

std::string IosDeviceInfo::Architecture() const {
    return _architecture.Get(Host::TQVelderHardwareGetDeviceArchitecture);
}

std::string IosDeviceInfo::AdvertisingId() const {
    return _advertisingId.Get(Host::TQVelderHardwareGetDeviceAdvertisingId);
}

bool IosDeviceInfo::AdvertisingIdEnabled() const {
    return Host::TQVelderHardwareGetDeviceAdvertisingIdEnabled();
}

int IosDeviceInfo::CpuFreqOfModel(const std::string& model) {
    for (const auto& [megahertz, models] : CpuFreqMap) {
        if (std::ranges::find(models, model) != models.end()) {
            return megahertz;
        }
    }
    return -1;
}

Rect IosDeviceInfo::ReadSafeArea() const {
    return Screen::SafeArea();
}

} // namespace Tessaro::Hardware
