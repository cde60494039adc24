/*
 * Stores entries in a vector in insertion order and finds keys by a linear search or, once there
 * are more than 12 hashable ones, through a table of slots. Each slot holds an index into the
 * vector or `Absent`, and collisions move on to the next slot. Lookups go through `IndexOf` and
 * new entries through `Append`, which keeps the table at most half full. Since slots hold
 * positions, removing an entry means rebuilding the table.
 */
#pragma once

#include "engine/core/exception.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Velder {

/// A map that iterates in insertion order. Adding or removing a key invalidates references, as in a vector.
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    OrderedMap() = default;
    // A repeated key keeps its first place and takes its last value: {a, 1}, {b, 2}, {a, 3}
    // becomes a = 3, b = 2.
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) {
            Set(entry.first, entry.second);
        }
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    // Values may be changed while iterating, but keys must not be: the table would still file the
    // entry under the old key.
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    // Order counts: the same pairs added in another order make an unequal map.
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

    bool Contains(const K& key) const { return IndexOf(key) != Absent; }
    /// Null when the key is absent.
    V* Find(const K& key) { return const_cast<V*>(static_cast<const OrderedMap&>(*this).Find(key)); }
    const V* Find(const K& key) const {
        const std::uint32_t index = IndexOf(key);
        return index == Absent ? nullptr : &_entries[index].second;
    }
    /// Throws `KeyNotFoundException` when the key is absent.
    V& At(const K& key) { return const_cast<V&>(static_cast<const OrderedMap&>(*this).At(key)); }
    const V& At(const K& key) const {
        if (const V* value = Find(key)) {
            return *value;
        }
        throw KeyNotFoundException("The given key was not present in the map");
    }
    // Returns a copy, so changing the result does not change the map, and a missing key is not
    // added.
    V GetOr(const K& key, V fallback = V()) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }
    /// Adds a default value when the key is absent.
    V& operator[](const K& key) {
        V* value = Find(key);
        return value ? *value : Append(key, V());
    }

    /// An existing key keeps its place.
    V& Set(K key, V value) {
        // Both arguments are taken by value, so passing a reference into this same map stays valid
        // even when the vector grows.
        V* existing = Find(key);
        return existing ? *existing = std::move(value) : Append(std::move(key), std::move(value));
    }
    /// Throws `ArgumentException` when the key is present.
    V& Add(K key, V value) {
        if (Contains(key)) {
            throw ArgumentException("An item with the same key has already been added");
        }
        return Append(std::move(key), std::move(value));
    }
    bool Remove(const K& key) {
        const std::uint32_t index = IndexOf(key);
        if (index == Absent) {
            return false;
        }
        // The value dies last: its destructor may look at this map.
        [[maybe_unused]] const Entry removed = std::move(_entries[index]);
        // The entries behind the gap move down by one, so the stored indices no longer match and
        // must be rebuilt. Removal therefore takes time proportional to the size of the map.
        _entries.erase(_entries.begin() + index);
        Reindex();
        return true;
    }
    void Clear() {
        // The table goes first and the swap empties the map before the old entries die, so a
        // destructor that looks at the map finds it empty. The swap also gives up the vector's
        // memory.
        _slots.clear();
        std::vector<Entry>().swap(_entries);
    }
    // Makes room for entries only; the table still grows step by step.
    void Reserve(std::size_t count) { _entries.reserve(count); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        for (const Entry& entry : _entries) {
            keys.push_back(entry.first);
        }
        return keys;
    }
    std::vector<V> Values() const {
        std::vector<V> values;
        for (const Entry& entry : _entries) {
            values.push_back(entry.second);
        }
        return values;
    }

private:
    // Marks both an empty slot and a failed search, so `IndexOf` can return a slot's content as it
    // is.
    static constexpr std::uint32_t Absent = ~0u;
    /// Up to here a search beats hashing. Keys without a `std::hash` are always searched.
    static constexpr std::size_t SmallSize = 12;

    static constexpr bool IsHashable() { return std::is_default_constructible_v<std::hash<K>>; }

    std::size_t FirstSlot(const K& key) const {
        if constexpr (IsHashable()) {
            // The multiplication spreads hashes that are close together, and the mask picks a slot
            // without a division. The mask works only because the table size is a power of two.
            return (std::hash<K>()(key) * 0x9E3779B97F4A7C15ull >> 32) & (_slots.size() - 1);
        }
        return 0;
    }
    // Wraps from the last slot to the first.
    std::size_t NextSlot(std::size_t slot) const { return (slot + 1) & (_slots.size() - 1); }

    std::uint32_t IndexOf(const K& key) const {
        if (_slots.empty()) {
            for (std::uint32_t index = 0; index < _entries.size(); ++index) {
                if (_entries[index].first == key) {
                    return index;
                }
            }
            return Absent;
        }
        std::size_t slot = FirstSlot(key);
        // Ends at the key or at an empty slot. There is an empty one because the table is never
        // more than half full.
        while (_slots[slot] != Absent && !(_entries[_slots[slot]].first == key)) {
            slot = NextSlot(slot);
        }
        return _slots[slot];
    }

    // The key must not be present yet; callers check that first.
    V& Append(K key, V value) {
        _entries.emplace_back(std::move(key), std::move(value));
        // Without a table the right side is 0, so each addition tries `Reindex`, which does
        // nothing until the 13th entry. A table of 64 slots is then rebuilt at the 33rd entry,
        // with 128.
        if (_entries.size() * 2 > _slots.size()) {
            Reindex();
        } else {
            Index(static_cast<std::uint32_t>(_entries.size() - 1));
        }
        return _entries.back().second;
    }

    // Needs a free slot and does not look for duplicates.
    void Index(std::uint32_t index) {
        std::size_t slot = FirstSlot(_entries[index].first);
        while (_slots[slot] != Absent) {
            slot = NextSlot(slot);
        }
        _slots[slot] = index;
    }

    // Makes the table anew from the entries, or leaves it empty for small maps, which also
    // switches a shrunken map back to searching. Starting with at least three slots per entry
    // leaves room to grow before the next rebuild.
    void Reindex() {
        _slots.clear();
        if (IsHashable() && _entries.size() > SmallSize) {
            std::size_t capacity = 64;
            while (capacity < _entries.size() * 3) {
                capacity *= 2;
            }
            _slots.assign(capacity, Absent);
            for (std::uint32_t index = 0; index < _entries.size(); ++index) {
                Index(index);
            }
        }
    }

    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _slots;
};

} // namespace Velder
