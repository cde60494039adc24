#include "framework/device/hardware/i_device_info.h"

#include <fmt/core.h>

namespace Tessaro::Hardware {
namespace {

template <class Part>
std::string Section(const char* heading, const Velder::Ref<Part>& part) {
    return part ? fmt::format("\n{}:\n{}", heading, part->ToString()) : "";
}

} // namespace

std::string ToString(INetworkInfoStatus status) {
    switch (status) {
    case INetworkInfoStatus::NotReachable:
        return "NotReachable";
    case INetworkInfoStatus::ReachableViaWiFi:
        return "ReachableViaWiFi";
    case INetworkInfoStatus::ReachableViaWWAN:
        return "ReachableViaWWAN";
    case INetworkInfoStatus::Unknown:
        break;
    }
    return "Unknown";
}

std::string IAppInfo::ToString() const {
    return fmt::format("seed id: {}\nid: {}\nversion: {}\nshort version: {}\nlanguage: {}\ncountry: {}", SeedId(), Id(),
                       Version(), ShortVersion(), Language(), Country());
}

std::string IMemoryInfo::ToString() const {
    return fmt::format("total memory: {}\nfree memory: {}\nused memory: {}\nactive memory: {}", TotalMemory(),
                       FreeMemory(), UsedMemory(), ActiveMemory());
}

std::string IStorageInfo::ToString() const {
    return fmt::format("total storage: {}\nfree storage: {}\nused storage: {}", TotalStorage(), FreeStorage(),
                       UsedStorage());
}

std::string INetworkInfo::ToString() const {
    return fmt::format("conectivity: {}\nproxy: {}\nip address: {}", Hardware::ToString(Connectivity()), Proxy(),
                       IpAddress());
}

std::string IDeviceInfo::ToString() const {
    return fmt::format("string: {}\nuid: {}\nidfa: {} {}\nplatform: {} {}\narchitecture: {}", String(), Uid(),
                       AdvertisingId(), AdvertisingIdEnabled() ? "True" : "False", Platform(), PlatformVersion(),
                       Architecture()) +
           Section("app", AppInfo()) + Section("memory", MemoryInfo()) + Section("storage", StorageInfo()) +
           Section("net", NetworkInfo());
}

} // namespace Tessaro::Hardware
