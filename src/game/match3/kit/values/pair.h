/*
 * Equality and hash both ignore which value comes first, so {x, y} and {y, x} are one key in an
 * unordered container.
 */
#pragma once

#include <string>

namespace Ondrel::GameCore {

/// Two values whose order does not matter.
template <class T = std::string>
struct Pair {
    T a{};
    T b{};

    bool operator==(const Pair& other) const {
        return (a == other.a && b == other.b) || (a == other.b && b == other.a);
    }
};

} // namespace Ondrel::GameCore

template <class T>
struct std::hash<Ondrel::GameCore::Pair<T>> {
    std::size_t operator()(const Ondrel::GameCore::Pair<T>& pair) const {
        // Addition commutes, so equal pairs hash alike.
        return std::hash<T>()(pair.a) + std::hash<T>()(pair.b);
    }
};
