#include "framework/device/keychain/keychain_item.h"

#include "host/ios/ios_entries.h"

namespace Tessaro::IosKeychain {
namespace {

constexpr char kSeparator = '.';

std::string WithSeed(const std::string& name) {
    return KeychainItem::SeedId() + kSeparator + name;
}

void Check(int status) {
    if (status != Host::KeychainSuccess) {
        throw KeychainItemException(status);
    }
}

} // namespace

KeychainItem::KeychainItem(std::string id, const std::optional<std::string>& accessGroup,
                           const std::optional<std::string>& service)
    : Id(std::move(id)),
      AccessGroup(accessGroup ? WithSeed(*accessGroup) : DefaultAccessGroup()),
      Service(service ? WithSeed(*service) : AccessGroup) {}

std::string KeychainItem::DefaultAccessGroup() {
    static const std::string group = Host::TQVelderKeychainGetDefaultAccessGroup();
    return group;
}

std::string KeychainItem::SeedId() {
    const std::string group = DefaultAccessGroup();
    return group.substr(0, group.find(kSeparator));
}

std::optional<std::string> KeychainItem::Value() const {
    return Host::TQVelderKeychainGet(BridgeItem());
}

void KeychainItem::SetValue(const std::string& value) const {
    Check(Host::TQVelderKeychainSet(BridgeItem(), value));
}

void KeychainItem::Clear() const {
    Check(Host::TQVelderKeychainClear(BridgeItem()));
}

Host::IosKeychainItem KeychainItem::BridgeItem() const {
    return {Id, Service, AccessGroup};
}

} // namespace Tessaro::IosKeychain
