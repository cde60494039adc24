/*
 * Finds nearest points on segments and triangles for the mesh and round colliders. IsOverTriangle
 * checks the edges against the normal that TriangleNormal draws from the same corners, so either
 * winding works. A triangle without area has no normal and is handled through its edges alone.
 */
#include "engine/render/colliders/nearest_points.h"

#include <algorithm>

namespace Velder {

Vector3 NearestOnSegment(Vector3 point, Vector3 from, Vector3 to) {
    const Vector3 along = to - from;
    // The fraction is the point's projection on the segment: from x = 0 to x = 4, a point at x = 1
    // gives 4 / 16 = 0.25. Equal ends would divide by zero.
    return from == to ? from : Vector3::Lerp(from, to, Vector3::Dot(point - from, along) / along.SqrMagnitude());
}

Vector3 TriangleNormal(const std::array<Vector3, 3>& corners) {
    // With unit edges, the length of the cross product depends on the angle between them and not
    // on the triangle's size.
    return Vector3::Cross((corners[1] - corners[0]).Normalized(), (corners[2] - corners[0]).Normalized()).Normalized();
}

bool IsOverTriangle(Vector3 point, const std::array<Vector3, 3>& corners) {
    // Rounding must not let a ray slip between two triangles that share an edge.
    constexpr float kTolerance = 1e-5f;
    const Vector3 normal = TriangleNormal(corners);
    for (std::size_t side = 0; side < 3; ++side) {
        const Vector3 edge = (corners[(side + 1) % 3] - corners[side]).Normalized();
        // Edge and normal are of unit length, so this is how far the point lies inside the edge,
        // and the tolerance is a distance.
        if (Vector3::Dot(Vector3::Cross(edge, point - corners[side]), normal) < -kTolerance) {
            return false;
        }
    }
    // A zero normal passes all three edge tests, so it has to be ruled out here.
    return normal != Vector3::Zero;
}

Vector3 NearestOnTriangle(Vector3 point, const std::array<Vector3, 3>& corners) {
    if (IsOverTriangle(point, corners)) {
        return corners[0] + Vector3::ProjectOnPlane(point - corners[0], TriangleNormal(corners));
    }
    return std::ranges::min({NearestOnSegment(point, corners[0], corners[1]),
                             NearestOnSegment(point, corners[1], corners[2]),
                             NearestOnSegment(point, corners[2], corners[0])},
                            {}, [&](Vector3 candidate) { return (candidate - point).SqrMagnitude(); });
}

} // namespace Velder
