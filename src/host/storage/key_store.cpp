/*
 * Maps each key to a file in a folder per store and moves texts in and out of it. Paths are built
 * by PathOf and Directory, which look up the data directory on each call, so every operation
 * throws InvalidOperationException while that directory is empty. The object holds nothing but its
 * name, so two stores of the same name work on the same files.
 */
#include "host/storage/key_store.h"

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "engine/core/random.h"

#include <fmt/core.h>

#include <filesystem>
#include <set>

using namespace Velder;

namespace Host {
namespace {

constexpr const char* Extension = ".value";

/// Different keys give different names, and none of them is a path.
std::string FileNameOf(const std::string& key) {
    std::string name;
    for (const unsigned char character : key) {
        // The percent sign is itself escaped, so no two keys meet: "a/b" becomes a%2Fb.value and
        // "a%2Fb" becomes a%252Fb.value.
        const bool plain = (character < 128 && std::isalnum(character)) || character == '_' || character == '-';
        name += plain ? std::string(1, static_cast<char>(character)) : fmt::format("%{:02X}", character);
    }
    return name + Extension;
}

} // namespace

std::optional<std::string> KeyStore::Get(const std::string& key) const {
    return Files::Read(PathOf(key));
}

void KeyStore::Set(const std::string& key, const std::string& value) const {
    const std::optional<std::string> old = Get(key);
    if (old == value) {
        return;
    }
    // A folder in the value's place would fail this write and every later one.
    if (!old) {
        Files::SetAsideUnreadable(PathOf(key));
    }
    Files::WriteAtomically(PathOf(key), value, Files::Access::OwnerOnly);
}

bool KeyStore::Remove(const std::string& key) const {
    std::error_code failure;
    // A missing file is no failure: remove then returns false and leaves the error code clear.
    const bool removed = std::filesystem::remove(PathOf(key), failure);
    if (failure) {
        throw IOException("Cannot remove " + PathOf(key) + ": " + failure.message());
    }
    return removed;
}

void KeyStore::Clear() const {
    std::filesystem::remove_all(Directory());
}

std::vector<std::string> KeyStore::Values() const {
    // The directory lists its files in no set order; the set sorts their paths.
    std::set<std::filesystem::path> files;
    std::error_code noDirectoryYet;
    // Before the first Set there may be no folder; the error code turns that into an empty loop
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Directory(), noDirectoryYet)) {
        if (entry.path().extension() == Extension) {
            files.insert(entry.path());
        }
    }
    std::vector<std::string> values;
    for (const auto& file : files) {
        if (std::optional<std::string> value = Files::Read(file.string())) {
            values.push_back(std::move(*value));
        }
    }
    return values;
}

std::string KeyStore::GetOrCreateId(const std::string& key) const {
    // An empty stored value counts as none and is replaced.
    std::string id = Get(key).value_or("");
    if (id.empty()) {
        id = NewGuid();
        Set(key, id);
    }
    return id;
}

std::string KeyStore::Directory() const {
    const std::string& dataDirectory = Application::Settings().persistentDataPath;
    if (dataDirectory.empty()) {
        throw InvalidOperationException("The key store is used before there is a data directory");
    }
    return dataDirectory + "/keystore/" + _name;
}

std::string KeyStore::PathOf(const std::string& key) const {
    return Directory() + "/" + FileNameOf(key);
}

} // namespace Host
