/*
 * Answers questions about the device, the application, memory, storage and the network with what
 * the machine, package, locale and network modules report. Every entry calls RequireIos first, so
 * with a platform setting other than iOS it throws before it reads anything. This layer keeps
 * nothing between calls, so two entries called in a row can describe different moments.
 */
#include "host/ios/ios_entries.h"
#include "host/ios/require_ios.h"
#include "host/machine/machine.h"
#include "host/machine/network.h"
#include "host/machine/package.h"
#include "host/machine/user_locale.h"

namespace Host {
namespace {

// The file system that holds the persistent data. If it cannot be examined, both figures are 0, so
// the storage entries report 0 instead of failing.
Machine::Capacity DataStorage() {
    return Machine::Storage(Velder::Application::Settings().persistentDataPath).value_or(Machine::Capacity{});
}

// Needs Free to be no larger than Total, since the unsigned difference would wrap round. Total 100
// and Free 30 give 70.
std::uint64_t Used(Machine::Capacity capacity) {
    return capacity.Total - capacity.Free;
}

const char* NameOf(Network::Reachability reachability) {
    if (reachability == Network::Reachability::NotReachable) {
        return "none";
    }
    return reachability == Network::Reachability::CarrierDataNetwork ? "wwan" : "wifi";
}

} // namespace

std::string TQVelderHardwareGetDeviceString() {
    RequireIos();
    return Machine::Model();
}

std::string TQVelderHardwareGetDevicePlatformVersion() {
    RequireIos();
    return Machine::KernelRelease();
}

std::string TQVelderHardwareGetDeviceArchitecture() {
    RequireIos();
    return Machine::Architecture();
}

// A desktop has no advertising identifier.
std::string TQVelderHardwareGetDeviceAdvertisingId() {
    RequireIos();
    return {};
}

bool TQVelderHardwareGetDeviceAdvertisingIdEnabled() {
    RequireIos();
    return false;
}

std::string TQVelderHardwareGetAppId() {
    RequireIos();
    return Package::Id();
}

std::string TQVelderHardwareGetAppVersion() {
    RequireIos();
    // The numeric code as text, "10203" for version "1.2.3"; the dotted form comes from the short
    // version.
    return std::to_string(Package::VersionCode());
}

std::string TQVelderHardwareGetAppShortVersion() {
    RequireIos();
    return Package::VersionName();
}

std::string TQVelderHardwareGetAppLanguage() {
    RequireIos();
    return UserLocale::LanguageCode();
}

std::string TQVelderHardwareGetAppCountry() {
    RequireIos();
    return UserLocale::CountryCode();
}

std::uint64_t TQVelderHardwareGetTotalMemory() {
    RequireIos();
    return Machine::Memory().Total;
}

std::uint64_t TQVelderHardwareGetFreeMemory() {
    RequireIos();
    return Machine::Memory().Free;
}

std::uint64_t TQVelderHardwareGetUsedMemory() {
    RequireIos();
    return Used(Machine::Memory());
}

std::uint64_t TQVelderHardwareGetActiveMemory() {
    RequireIos();
    // Counts this process alone, while the other memory entries describe the whole machine.
    return Machine::ResidentMemory();
}

std::uint64_t TQVelderHardwareGetTotalStorage() {
    RequireIos();
    return DataStorage().Total;
}

std::uint64_t TQVelderHardwareGetFreeStorage() {
    RequireIos();
    return DataStorage().Free;
}

std::uint64_t TQVelderHardwareGetUsedStorage() {
    RequireIos();
    return Used(DataStorage());
}

std::string TQVelderHardwareGetNetworkConnectivity() {
    RequireIos();
    return NameOf(Network::CurrentReachability());
}

std::string TQVelderHardwareGetNetworkProxy() {
    RequireIos();
    return Network::ProxyAuthority();
}

std::string TQVelderHardwareGetNetworkIpAddress() {
    RequireIos();
    // Blocks while the name is resolved, so it can hold up the calling thread.
    return Network::OwnAddress();
}

} // namespace Host
