/*
 * Does integer arithmetic on board cells, with steps in a direction built on the offsets from
 * side.h. The compound operators assign through the plain ones, so the rule of addition stands in
 * one place. Equality and the hash at the end both go by x and y alone, which lets a coordinate
 * serve as a key in the standard unordered containers.
 */
#pragma once

#include "engine/core/maths/vector.h"
#include "game/match3/kit/grid/side.h"

#include <string>
#include <string_view>

namespace Velder {
struct DataNode;
class LoadContext;
} // namespace Velder

namespace Ondrel::GameCore {

/// A board coordinate: x grows to the right, y upward. In data it is `[x, y]`.
struct int2 {
    int x = 0;
    int y = 0;

    // Only declared here, since int2 is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const int2 zero, right, up, left, down, one;

    /// Takes the first "(x, y)" in the text. Throws `FormatException` when there is none.
    static int2 Parse(std::string_view raw);

    bool operator==(const int2&) const = default;
    constexpr int2 operator+(int2 other) const { return {x + other.x, y + other.y}; }
    constexpr int2 operator-(int2 other) const { return {x - other.x, y - other.y}; }
    constexpr int2 operator*(int factor) const { return {x * factor, y * factor}; }
    friend constexpr int2 operator*(int factor, int2 value) { return value * factor; }
    // `Side::Null` has zero offsets and leaves the cell where it is, while TopLeft takes (2, 2) to
    // (1, 3).
    constexpr int2 operator+(Side side) const { return {x + Utils::X(side), y + Utils::Y(side)}; }
    constexpr int2 operator-(Side side) const { return {x - Utils::X(side), y - Utils::Y(side)}; }
    constexpr int2& operator+=(int2 other) { return *this = *this + other; }
    constexpr int2& operator+=(Side side) { return *this = *this + side; }

    /// All bounds are inclusive.
    constexpr bool IsItHit(int min_x, int min_y, int max_x, int max_y) const {
        return min_x <= x && x <= max_x && min_y <= y && y <= max_y;
    }
    int FourSideDistanceTo(int2 destination) const;
    int EightSideDistanceTo(int2 destination) const;
    constexpr int2 XtoY() const { return {y, x}; }

    constexpr Velder::Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    Velder::Vector3 ToVector(Asix2 plane = Asix2::XY, bool inverse = false) const;
    std::string ToString() const;
    void ReadData(const Velder::DataNode& node, Velder::LoadContext& context);
};

inline constexpr int2 int2::zero{0, 0}, int2::right{1, 0}, int2::up{0, 1}, int2::left{-1, 0}, int2::down{0, -1},
    int2::one{1, 1};

namespace Utils {
constexpr int2 ToInt2(Side side) {
    return int2::zero + side;
}
} // namespace Utils

} // namespace Ondrel::GameCore

using Ondrel::GameCore::int2;

template <>
struct std::hash<int2> {
    std::size_t operator()(int2 value) const noexcept {
        // Negative components wrap to large unsigned values, which is well defined. (2, 3) gives 2
        // * 65599 + 3 = 131201. Different cells can share a hash, as (1, 0) and (0, 65599) do, and
        // equality then tells them apart.
        return static_cast<std::size_t>(value.x) * 65599 + static_cast<std::size_t>(value.y);
    }
};
