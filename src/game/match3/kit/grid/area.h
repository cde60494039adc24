#pragma once

#include "game/match3/kit/grid/int2.h"

#include <vector>

namespace Ondrel::GameCore {

/// A rectangle of cells, given by its lower left one. All four edges are inclusive.
struct area {
    int2 position;
    int2 size = int2::one;

    bool operator==(const area&) const = default;

    constexpr int Left() const { return position.x; }
    constexpr int Down() const { return position.y; }
    constexpr int Right() const { return position.x + size.x - 1; }
    constexpr int Up() const { return position.y + size.y - 1; }
    constexpr int Width() const { return size.x; }
    constexpr int Height() const { return size.y; }

    constexpr bool IsItInclude(int2 point) const { return point.IsItHit(Left(), Down(), Right(), Up()); }
    bool IsItInclude(const area& subarea) const;
    bool IsItIntersect(const area& subarea) const;
    /// Column by column, each from the bottom.
    std::vector<int2> GetPoints() const;
    std::string ToString() const;
};

} // namespace Ondrel::GameCore

using Ondrel::GameCore::area;
