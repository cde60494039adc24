#include "framework/device/hardware/velder/velder_info_parts.h"

#include "engine/core/time.h"
#include "host/machine/network.h"
#include "host/machine/user_locale.h"

#include <ctime>

using namespace Host;

namespace Tessaro::Hardware {

std::string VelderAppInfo::Version() const {
    if (!Values.Version.empty()) {
        return Values.Version;
    }
    const auto now = static_cast<std::time_t>(Velder::Time::WallClock());
    std::tm utc{};
    char text[16] = {};
    std::strftime(text, sizeof text, "%y%m%d%H%M", gmtime_r(&now, &utc));
    return text;
}

std::string VelderAppInfo::Language() const {
    if (!Values.Language.empty()) {
        return Values.Language;
    }
    return _systemLanguage.Get([] { return UserLocale::CodeOfLanguage(UserLocale::SystemLanguage()); });
}

INetworkInfoStatus VelderNetworkInfo::Connectivity() const {
    switch (Network::CurrentReachability()) {
    case Network::Reachability::NotReachable:
        return INetworkInfoStatus::NotReachable;
    case Network::Reachability::CarrierDataNetwork:
        return INetworkInfoStatus::ReachableViaWWAN;
    case Network::Reachability::LocalAreaNetwork:
        return INetworkInfoStatus::ReachableViaWiFi;
    }
    return INetworkInfoStatus::Unknown;
}

std::string VelderNetworkInfo::Proxy() const {
    return Network::ProxyFor(_testUri);
}

std::string VelderNetworkInfo::IpAddress() const {
    return Network::OwnAddress();
}

} // namespace Tessaro::Hardware
