#pragma once

#include "engine/core/maths/vector.h"

#include <array>

namespace Velder {

Vector3 NearestOnSegment(Vector3 point, Vector3 from, Vector3 to);
Vector3 NearestOnTriangle(Vector3 point, const std::array<Vector3, 3>& corners);
/// Whether the point lies in the triangle, or straight over or under it.
bool IsOverTriangle(Vector3 point, const std::array<Vector3, 3>& corners);
/// Of unit length, towards the side from which the corners go clockwise; zero for a triangle without area.
Vector3 TriangleNormal(const std::array<Vector3, 3>& corners);

} // namespace Velder
