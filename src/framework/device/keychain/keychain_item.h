#pragma once

#include "engine/core/exception.h"

#include <optional>
#include <string>

namespace Host {
struct IosKeychainItem;
}

namespace Tessaro::IosKeychain {

/// The keychain refused to write or to delete an item.
class KeychainItemException : public Velder::Exception {
public:
    explicit KeychainItemException(int status) : Exception("Keychain returned error " + std::to_string(status)) {}
};

/// One text in the iOS keychain, which survives a reinstallation. Off iOS even construction fails.
class KeychainItem {
public:
    /// A given group or service gets the application's seed id in front. Without a group the default one is used, and
    /// without a service the group.
    explicit KeychainItem(std::string id, const std::optional<std::string>& accessGroup = {},
                          const std::optional<std::string>& service = {});

    static std::string DefaultAccessGroup();
    static std::string SeedId();

    /// None for an item that does not exist.
    std::optional<std::string> Value() const;
    void SetValue(const std::string& value) const;
    void Clear() const;

    const std::string Id;
    const std::string AccessGroup;
    const std::string Service;

private:
    Host::IosKeychainItem BridgeItem() const;
};

} // namespace Tessaro::IosKeychain
