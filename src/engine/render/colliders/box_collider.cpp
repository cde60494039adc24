/*
 * Answers nearest-point and ray queries by moving the query into a frame centred on the box and
 * turned with its entity, but still measured in world units. Scale enters those queries through
 * WorldExtents alone, so distances found in that frame are world distances and results go back by
 * rotation.
 */
#include "engine/render/colliders/box_collider.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/geometry/box_corners.h"

#include <algorithm>
#include <cmath>

namespace Velder {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Property("center", &BoxCollider::Center, &BoxCollider::SetCenter);
    type.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}
VELDER_REGISTER(BoxCollider);

Vector3 BoxCollider::WorldExtents() const {
    const Vector3 half = _size * GetTransform()->LossyScale() / 2;
    // A negative scale would give a negative half: size 2 at scale -3 gives -3, and the extent
    // becomes 3.
    return Vector3::Max(half, -half);
}

Bounds BoxCollider::WorldBounds() const {
    return TransformBounds({_center, _size}, GetTransform()->LocalToWorld());
}

Vector3 BoxCollider::ClosestPoint(Vector3 point) const {
    const Transform& transform = *GetTransform();
    const Vector3 local = transform.InverseTransformDirection(point - transform.TransformPoint(_center));
    // A point inside passes the clamp unaltered, so the offset added below is zero and the point
    // itself comes back.
    const Vector3 clamped = Vector3::Min(Vector3::Max(local, -WorldExtents()), WorldExtents());
    return point + transform.TransformDirection(clamped - local);
}

std::optional<Collider::Contact> BoxCollider::Intersect(const Ray& ray) const {
    const Transform& transform = *GetTransform();
    const Vector3 origin = transform.InverseTransformDirection(ray.origin - transform.TransformPoint(_center));
    const Vector3 direction = transform.InverseTransformDirection(ray.direction);
    const Vector3 extents = WorldExtents();

    Contact entry{-Maths::Infinity, {}};
    float exit = Maths::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces cannot cross them, and dividing by its zero would
        // fail: it misses when it starts beyond them, and otherwise they set no limit.
        if (direction[axis] == 0) {
            if (std::abs(origin[axis]) > extents[axis]) {
                return std::nullopt;
            }
            continue;
        }
        const float side = Maths::Sign(direction[axis]);
        // From x = -5 along +x with an extent of 1, the ray enters at (-1 + 5) / 1 = 4 and leaves
        // at (1 + 5) / 1 = 6.
        const float enters = (-side * extents[axis] - origin[axis]) / direction[axis];
        exit = std::min(exit, (side * extents[axis] - origin[axis]) / direction[axis]);
        if (enters > entry.distance) {
            entry = {enters, {}};
            entry.normal[axis] = -side;
        }
    }
    // The ray is inside once it has entered on every axis, so the latest entry must not come after
    // the earliest exit. A negative entry means that it starts inside or that the box lies behind
    // it.
    if (entry.distance < 0 || entry.distance > exit) {
        return std::nullopt;
    }
    return Contact{entry.distance, transform.TransformDirection(entry.normal)};
}

} // namespace Velder
