/*
 * Keeps named values in a list searched from the front, so the order of first insertion survives.
 */
#include "host/support/support_values.h"

#include <algorithm>

namespace Host {

void SupportMap::Set(const std::string& key, Value value) {
    const auto existing = std::ranges::find(_entries, key, &SupportEntry::Key);
    if (existing == _entries.end()) {
        _entries.push_back({key, std::move(value)});
    } else {
        existing->Value = std::move(value);
    }
}

// The pointer holds only until the next Set, which may move the entries.
const SupportMap::Value* SupportMap::Find(const std::string& key) const {
    const auto found = std::ranges::find(_entries, key, &SupportEntry::Key);
    return found == _entries.end() ? nullptr : &found->Value;
}

std::string SupportMap::Text(const std::string& key) const {
    // get_if gives null for a null pointer as well as for another type.
    const std::string* text = std::get_if<std::string>(Find(key));
    return text ? *text : std::string();
}

} // namespace Host
