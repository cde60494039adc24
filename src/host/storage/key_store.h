#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Host {

/// Texts under keys, kept in the data directory. Each value is a file of its own that only the user can read,
/// written atomically, so damage to one never costs another.
class KeyStore {
public:
    /// Stores with different names share nothing.
    explicit KeyStore(std::string name) : _name(std::move(name)) {}

    std::optional<std::string> Get(const std::string& key) const;
    /// Throws when the value cannot be written.
    void Set(const std::string& key, const std::string& value) const;
    /// Returns whether there was such a key.
    bool Remove(const std::string& key) const;
    void Clear() const;
    /// The stored values, ordered by key.
    std::vector<std::string> Values() const;

    /// The value of the key; a new GUID, stored for the future, when it has none.
    std::string GetOrCreateId(const std::string& key) const;

private:
    std::string Directory() const;
    std::string PathOf(const std::string& key) const;

    std::string _name;
};

} // namespace Host
