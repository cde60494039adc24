#include "framework/device/hardware/ios/ios_info_parts.h"

#include "engine/core/exception.h"
#include "framework/device/hardware/proxy_uri.h"
#include "framework/device/keychain/keychain_item.h"
#include "host/ios/ios_entries.h"

using namespace Host;

namespace Tessaro::Hardware {

std::string IosAppInfo::SeedId() const {
    return _seedId.Get(IosKeychain::KeychainItem::SeedId);
}

std::string IosAppInfo::Id() const {
    return _id.Get(TQVelderHardwareGetAppId);
}

std::string IosAppInfo::Version() const {
    return _version.Get(TQVelderHardwareGetAppVersion);
}

std::string IosAppInfo::ShortVersion() const {
    return _shortVersion.Get(TQVelderHardwareGetAppShortVersion);
}

std::string IosAppInfo::Language() const {
    return _language.Get(TQVelderHardwareGetAppLanguage);
}

std::string IosAppInfo::Country() const {
    return _country.Get(TQVelderHardwareGetAppCountry);
}

std::uint64_t IosMemoryInfo::TotalMemory() const {
    return TQVelderHardwareGetTotalMemory();
}

std::uint64_t IosMemoryInfo::FreeMemory() const {
    return TQVelderHardwareGetFreeMemory();
}

std::uint64_t IosMemoryInfo::UsedMemory() const {
    return TQVelderHardwareGetUsedMemory();
}

std::uint64_t IosMemoryInfo::ActiveMemory() const {
    return TQVelderHardwareGetActiveMemory();
}

std::uint64_t IosStorageInfo::TotalStorage() const {
    return TQVelderHardwareGetTotalStorage();
}

std::uint64_t IosStorageInfo::FreeStorage() const {
    return TQVelderHardwareGetFreeStorage();
}

std::uint64_t IosStorageInfo::UsedStorage() const {
    return TQVelderHardwareGetUsedStorage();
}

INetworkInfoStatus IosNetworkInfo::Connectivity() const {
    const std::string connectivity = TQVelderHardwareGetNetworkConnectivity();
    if (connectivity == "wifi") {
        return INetworkInfoStatus::ReachableViaWiFi;
    }
    if (connectivity == "wwan") {
        return INetworkInfoStatus::ReachableViaWWAN;
    }
    return connectivity == "none" ? INetworkInfoStatus::NotReachable : INetworkInfoStatus::Unknown;
}

std::string IosNetworkInfo::Proxy() const {
    try {
        return ProxyUri(TQVelderHardwareGetNetworkProxy());
    } catch (const Velder::NotSupportedException&) {
        return {};
    }
}

std::string IosNetworkInfo::IpAddress() const {
    return TQVelderHardwareGetNetworkIpAddress();
}

} // namespace Tessaro::Hardware
