#include "framework/device/hardware/i_device_info.h"

#include <fmt/core.h>

namespace Tessaro::Hardware {
namespace {

/// `heading` holds the line breaks around the part's name.
template <class Part>
std::string Section(const char* heading, const Velder::Ref<Part>& part) {
    return part ? heading + InfoToStringExtension::ToString(*part) : "";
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

namespace InfoToStringExtension {

std::string ToString(const IAppInfo& info) {
    return fmt::format("seed id: {}\nid: {}\nversion: {}\nshort version: {}\nlanguage: {}\ncountry: {}", info.SeedId(),
                       info.Id(), info.Version(), info.ShortVersion(), info.Language(), info.Country());
}

std::string ToString(const IMemoryInfo& info) {
    return fmt::format("total memory: {}\nfree memory: {}\nused memory: {}\nactive memory: {}", info.TotalMemory(),
                       info.FreeMemory(), info.UsedMemory(), info.ActiveMemory());
}

std::string ToString(const IStorageInfo& info) {
    return fmt::format("total storage: {}\nfree storage: {}\nused storage: {}", info.TotalStorage(), info.FreeStorage(),
                       info.UsedStorage());
}

std::string ToString(const INetworkInfo& info) {
    return fmt::format("conectivity: {}\nproxy: {}\nip address: {}", Hardware::ToString(info.Connectivity()),
                       info.Proxy(), info.IpAddress());
}

std::string ToString(const IDeviceInfo& info) {
    return fmt::format("string: {}\nuid: {}\nidfa: {} {}\nplatform: {} {}\narchitecture: {}", info.String(), info.Uid(),
                       info.AdvertisingId(), info.AdvertisingIdEnabled() ? "True" : "False", info.Platform(),
                       info.PlatformVersion(), info.Architecture()) +
           Section("\napp:\n", info.AppInfo()) + Section("\nmemory:\n", info.MemoryInfo()) +
           Section("\nstorage:\n", info.StorageInfo()) + Section("\nnet:\n", info.NetworkInfo());
}

} // namespace InfoToStringExtension

std::string IAppInfo::ToString() const {
    return InfoToStringExtension::ToString(*this);
}

std::string IMemoryInfo::ToString() const {
    return InfoToStringExtension::ToString(*this);
}

std::string IStorageInfo::ToString() const {
    return InfoToStringExtension::ToString(*this);
}

std::string INetworkInfo::ToString() const {
    return InfoToStringExtension::ToString(*this);
}

std::string IDeviceInfo::ToString() const {
    return InfoToStringExtension::ToString(*this);
}

} // namespace Tessaro::Hardware
