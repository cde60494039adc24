#pragma once

#include <cstdint>
#include <vector>

namespace Testing {

/// A long run of fixed-point movement and rotation: a tumbling body falls, bounces in a box and looks at a target.
/// Returns the raw values it passed through, as little-endian bytes.
std::vector<std::uint8_t> FixedScriptedRun(int steps);

} // namespace Testing
