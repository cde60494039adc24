#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Host {

struct SupportEntry;

/// Named values for the support desk, in the order given. A value can be such a map again.
class SupportMap {
public:
    using Value = std::variant<std::string, std::vector<std::string>, SupportMap, std::vector<SupportMap>>;

    /// An existing key keeps its place.
    void Set(const std::string& key, Value value);
    /// Null when the key is absent.
    const Value* Find(const std::string& key) const;
    /// Empty when the key is absent or holds no text.
    std::string Text(const std::string& key) const;
    const std::vector<SupportEntry>& Entries() const { return _entries; }

private:
    std::vector<SupportEntry> _entries;
};

struct SupportEntry {
    std::string Key;
    SupportMap::Value Value;
};

} // namespace Host
