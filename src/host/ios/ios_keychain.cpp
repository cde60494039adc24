/*
 * Keeps keychain items in the key store named "keychain", which is opened anew for each operation.
 * Opening it checks the platform first. Set and Clear report a failed write as a status, while Get
 * lets exceptions through.
 */
#include "host/ios/ios_entries.h"
#include "host/ios/require_ios.h"
#include "host/machine/package.h"
#include "host/storage/key_store.h"

namespace Host {
namespace {

void RequireKeychain() {
    RequireIos("Keychain is only supported on Ios");
}

KeyStore Keychain() {
    RequireKeychain();
    return KeyStore("keychain");
}

// Group "a", service "b" and id "c" make "a/b/c". Changing this form would orphan the items
// already stored.
std::string KeyOf(const IosKeychainItem& item) {
    return item.AccessGroup + "/" + item.Service + "/" + item.Id;
}

// Turns only an IOException into a status; another kind of exception, such as the one for a wrong
// platform, reaches the caller.
template <class Change>
std::int32_t StatusOf(Change change) {
    try {
        change();
        return KeychainSuccess;
    } catch (const Velder::IOException&) {
        return KeychainWriteFailed;
    }
}

} // namespace

std::int32_t TQVelderKeychainSet(const IosKeychainItem& item, const std::string& value) {
    return StatusOf([&] { Keychain().Set(KeyOf(item), value); });
}

std::optional<std::string> TQVelderKeychainGet(const IosKeychainItem& item) {
    return Keychain().Get(KeyOf(item));
}

std::int32_t TQVelderKeychainClear(const IosKeychainItem& item) {
    return StatusOf([&] { Keychain().Remove(KeyOf(item)); });
}

std::string TQVelderKeychainGetDefaultAccessGroup() {
    RequireKeychain();
    return std::string(Package::SeedId) + "." + Package::Id();
}

} // namespace Host
