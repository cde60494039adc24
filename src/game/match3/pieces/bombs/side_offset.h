#pragma once

#include "game/match3/kit/grid/side.h"

#include <compare>

/// A line of a line piece: the direction it runs in, and how many lines aside from the centre one it lies.
struct SideOffset {
    Side Side = Side::Null;
    int Offset = 0;

    auto operator<=>(const SideOffset&) const = default;
};
