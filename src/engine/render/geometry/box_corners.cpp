/*
 * Finds the eight corners of an axis-aligned box, and bounds them again once a matrix has moved
 * them.
 */
#include "engine/render/geometry/box_corners.h"

namespace Velder {

std::array<Vector3, 8> BoxCorners(const Bounds& box) {
    const Vector3 low = box.Min();
    const Vector3 high = box.Max();
    std::array<Vector3, 8> corners;
    for (unsigned index = 0; index < corners.size(); ++index) {
        corners[index] = {index & 1 ? high.x : low.x, index & 2 ? high.y : low.y, index & 4 ? high.z : low.z};
    }
    return corners;
}

Bounds TransformBounds(const Bounds& box, const Matrix4& matrix) {
    // Starts from the moved centre rather than the origin, which a box far away would otherwise be
    // stretched to reach.
    Bounds around{matrix.TransformPoint(box.center), {}};
    for (const Vector3& corner : BoxCorners(box)) {
        around.Encapsulate(matrix.TransformPoint(corner));
    }
    return around;
}

} // namespace Velder
