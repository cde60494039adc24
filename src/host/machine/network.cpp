/*
 * Finds out how the computer is connected: the kind of link from the network interfaces, the proxy
 * from the customary environment variables, and the address from the host name. ProxyFor weighs
 * the exceptions in no_proxy for a given URL, while ProxyAuthority has no URL and so ignores them.
 * Nothing is cached, so changes show at the next call.
 */
#include "host/machine/network.h"

#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sstream>
#include <unistd.h>

namespace Host::Network {
namespace {

// A variable that is set but empty counts as unset, and the search goes on.
std::string FirstVariable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return value;
        }
    }
    return {};
}

/// "host:port", without scheme, credentials or path.
std::string AuthorityOf(std::string url) {
    // The scheme has to go first, since its slashes would otherwise end the authority at once.
    if (const auto scheme = url.find("://"); scheme != std::string::npos) {
        url.erase(0, scheme + 3);
    }
    url = url.substr(0, url.find_first_of("/?#"));
    // With the path already cut off, an "@" in it cannot mislead this search:
    // "me:pw@proxy:3128/x@y" gives "proxy:3128".
    const auto credentials = url.rfind('@');
    return credentials == std::string::npos ? url : url.substr(credentials + 1);
}

bool BypassesProxy(const std::string& url) {
    const std::string authority = AuthorityOf(url);
    const std::string host = authority.substr(0, authority.find(':'));
    std::istringstream exceptions(FirstVariable({"no_proxy", "NO_PROXY"}));
    for (std::string domain; std::getline(exceptions, domain, ',');) {
        // Drops leading blanks and dots, so ".lan" and "lan" mean the same.
        domain.erase(0, domain.find_first_not_of(" ."));
        // The dot put before the domain keeps whole labels together: "lan" covers "box.lan" but
        // not "wlan".
        if (domain == "*" || host == domain || host.ends_with("." + domain)) {
            return true;
        }
    }
    return false;
}

std::string ConfiguredProxy(bool secure) {
    // The variable for the scheme takes precedence over the general one.
    return secure ? FirstVariable({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
                  : FirstVariable({"http_proxy", "all_proxy", "ALL_PROXY"});
}

bool CarriesTraffic(const ifaddrs& link) {
    // An interface can be listed without an address, so the pointer is tested before the family is
    // read.
    const bool hasAddress =
        link.ifa_addr && (link.ifa_addr->sa_family == AF_INET || link.ifa_addr->sa_family == AF_INET6);
    return hasAddress && (link.ifa_flags & IFF_RUNNING) && !(link.ifa_flags & IFF_LOOPBACK);
}

} // namespace

Reachability CurrentReachability() {
    ifaddrs* links = nullptr;
    if (getifaddrs(&links) != 0) {
        return Reachability::NotReachable;
    }
    auto reachability = Reachability::NotReachable;
    // A local link outranks a mobile one, so the search ends at the first local link but goes on
    // after a modem.
    for (const ifaddrs* link = links; link && reachability != Reachability::LocalAreaNetwork; link = link->ifa_next) {
        if (CarriesTraffic(*link)) {
            // Linux names its mobile broadband interfaces with this prefix, as in "wwan0".
            const bool mobileModem = std::string_view(link->ifa_name).starts_with("ww");
            reachability = mobileModem ? Reachability::CarrierDataNetwork : Reachability::LocalAreaNetwork;
        }
    }
    freeifaddrs(links);
    return reachability;
}

std::string ProxyFor(const std::string& url) {
    const std::string proxy = ConfiguredProxy(url.starts_with("https:"));
    if (proxy.empty() || BypassesProxy(url)) {
        return {};
    }
    // A proxy given as bare "host:port" is taken to speak HTTP.
    return proxy.find("://") == std::string::npos ? "http://" + proxy : proxy;
}

std::string ProxyAuthority() {
    return AuthorityOf(ConfiguredProxy(false));
}

std::string OwnAddress() {
    char name[NI_MAXHOST] = {};
    addrinfo* addresses = nullptr;
    // The last byte is held back so that the name stays terminated even if it is cut short.
    if (gethostname(name, sizeof name - 1) != 0 || getaddrinfo(name, nullptr, nullptr, &addresses) != 0) {
        return {};
    }
    char text[NI_MAXHOST] = {};
    // Asks for the numeric form, which needs no reverse lookup. If this fails, the text stays
    // empty.
    getnameinfo(addresses->ai_addr, addresses->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
    freeaddrinfo(addresses);
    return text;
}

} // namespace Host::Network
