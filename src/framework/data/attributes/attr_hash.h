#pragma once

#include <cstdint>
#include <functional>

namespace Tessaro::Attributes {

/// The 32-bit hash of a key or of a leaf's value.
template <class T>
int HashOf(const T& value) {
    const std::uint64_t hash =
        std::is_same_v<T, int> ? static_cast<std::uint32_t>(std::hash<T>{}(value)) : std::hash<T>{}(value);
    return static_cast<int>(hash ^ (hash >> 32));
}

} // namespace Tessaro::Attributes
