#pragma once

#include "engine/core/maths/vector.h"

#include <string>
#include <string_view>

namespace Ondrel::GameCore {

/// A coordinate of a three-dimensional grid.
struct int3 {
    int x = 0;
    int y = 0;
    int z = 0;

    static const int3 zero, right, up, left, down, forward, back, one;

    /// Takes the first "(x, y, z)" in the text. Throws `FormatException` when there is none.
    static int3 Parse(std::string_view raw);

    bool operator==(const int3&) const = default;
    constexpr int3 operator+(int3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr int3 operator-(int3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr int3 operator*(int factor) const { return {x * factor, y * factor, z * factor}; }
    friend constexpr int3 operator*(int factor, int3 value) { return value * factor; }

    /// All bounds are inclusive.
    bool IsItHit(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z) const;
    Velder::Vector3 ToVector() const;
    std::string ToString() const;
};

inline constexpr int3 int3::zero{0, 0, 0}, int3::right{1, 0, 0}, int3::up{0, 1, 0}, int3::left{-1, 0, 0},
    int3::down{0, -1, 0}, int3::forward{0, 0, 1}, int3::back{0, 0, -1}, int3::one{1, 1, 1};

} // namespace Ondrel::GameCore
