#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/maths/matrix.h"

#include <array>

namespace Velder {

/// The bits of a corner's index say on which of the axes x, y and z it has the larger coordinate.
std::array<Vector3, 8> BoxCorners(const Bounds& box);
/// The axis-aligned box around a transformed one.
Bounds TransformBounds(const Bounds& box, const Matrix4& matrix);

} // namespace Velder
