#pragma once

#include <cstdint>
#include <vector>

namespace Velder {

/// A grid of one byte a pixel; row 0 is the bottom row.
struct GreyMap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
};

/// Turns anti-aliased coverage into signed distances, on a grid that is `spread` pixels larger on every side:
/// half way on the shape's edge, 255 at `spread` pixels inside it, 0 at as many outside.
GreyMap MakeDistanceField(const GreyMap& coverage, int spread);

} // namespace Velder
