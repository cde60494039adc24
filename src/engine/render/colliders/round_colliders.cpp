/*
 * Treats spheres and capsules as one shape, all points within a radius of a segment, and works out
 * bounds, nearest points and ray entries from that. Each subclass supplies the segment and radius
 * in world space through WorldShape; a sphere's segment has equal ends. Scale is folded in there,
 * so the cross-section stays round under uneven scale.
 */
#include "engine/render/colliders/round_colliders.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/colliders/nearest_points.h"

#include <algorithm>
#include <cmath>

namespace Velder {
namespace {

/// The first t at which `offset + direction * t` is `radius` long; infinite when that is never or lies behind.
float FirstAtRadius(Vector3 offset, Vector3 direction, float radius) {
    // The direction need not be of unit length: Intersect also passes one flattened against the
    // capsule's axis, and t still counts along the whole ray.
    const float speed = direction.SqrMagnitude();
    if (speed < VectorTolerance) {
        return Maths::Infinity;
    }
    const float nearestAt = -Vector3::Dot(offset, direction) / speed;
    // What is left of the squared radius at the closest approach. From x = -5 along +x with radius
    // 2, the closest approach is at 5, the room is 4, and the first touch is at 5 - 2 = 3.
    const float room = radius * radius - (offset + direction * nearestAt).SqrMagnitude();
    // A miss takes the value -1, so that it ends as infinity along with touches that lie behind.
    const float first = room < 0 ? -1 : nearestAt - std::sqrt(room / speed);
    return first < 0 ? Maths::Infinity : first;
}

} // namespace

void RoundCollider::Describe(TypeBuilder<RoundCollider>& type) {
    type.Property("center", &RoundCollider::Center, &RoundCollider::SetCenter);
    type.Property("radius", &RoundCollider::Radius, &RoundCollider::SetRadius);
}
VELDER_REGISTER(RoundCollider);

Vector3 RoundCollider::AbsoluteScale() const {
    const Vector3 scale = GetTransform()->LossyScale();
    return Vector3::Max(scale, -scale);
}

Bounds RoundCollider::WorldBounds() const {
    const Shape shape = WorldShape();
    const Vector3 margin = Vector3::One * shape.radius;
    return Bounds::MinMax(Vector3::Min(shape.from, shape.to) - margin, Vector3::Max(shape.from, shape.to) + margin);
}

Vector3 RoundCollider::ClosestPoint(Vector3 point) const {
    const Shape shape = WorldShape();
    // Goes from the segment towards the point by at most the radius, so a point inside is reached
    // and comes back itself.
    return Vector3::MoveTowards(NearestOnSegment(point, shape.from, shape.to), point, shape.radius);
}

std::optional<Collider::Contact> RoundCollider::Intersect(const Ray& ray) const {
    const Shape shape = WorldShape();
    // Starting inside has to be ruled out first: from the middle of a long capsule, the ray would
    // otherwise hit the ball at its far end from within.
    if (Vector3::Distance(NearestOnSegment(ray.origin, shape.from, shape.to), ray.origin) < shape.radius) {
        return std::nullopt;
    }
    float distance = std::min(FirstAtRadius(ray.origin - shape.from, ray.direction, shape.radius),
                              FirstAtRadius(ray.origin - shape.to, ray.direction, shape.radius));
    // Equal ends leave no axis to project on, and the balls already cover the whole shape.
    if (shape.from != shape.to) {
        const Vector3 axis = shape.to - shape.from;
        const float toSide = FirstAtRadius(Vector3::ProjectOnPlane(ray.origin - shape.from, axis),
                                           Vector3::ProjectOnPlane(ray.direction, axis), shape.radius);
        if (toSide < distance) {
            // Not divided by the axis length, hence the squared length below: on an axis 4 long, a
            // touch 1 from the start gives 4, within 0 to 16.
            const float along = Vector3::Dot(ray.GetPoint(toSide) - shape.from, axis);
            // The side test runs on an endless cylinder, so a touch beyond either end is dropped
            // and the ball's distance stays.
            distance = along >= 0 && along <= axis.SqrMagnitude() ? toSide : distance;
        }
    }
    if (std::isinf(distance)) {
        return std::nullopt;
    }
    const Vector3 point = ray.GetPoint(distance);
    return Contact{distance, (point - NearestOnSegment(point, shape.from, shape.to)).Normalized()};
}

VELDER_REGISTER(SphereCollider);

RoundCollider::Shape SphereCollider::WorldShape() const {
    const Vector3 scale = AbsoluteScale();
    const Vector3 middle = GetTransform()->TransformPoint(Center());
    // The largest scale wins: radius 0.5 at scale (1, 2, 3) becomes 1.5.
    return {middle, middle, Radius() * std::max({scale.x, scale.y, scale.z})};
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
    type.Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}
VELDER_REGISTER(CapsuleCollider);

RoundCollider::Shape CapsuleCollider::WorldShape() const {
    const int axis = Maths::Clamp(_direction, 0, 2);
    const Vector3 scale = AbsoluteScale();
    // The two axes across the capsule set its thickness; for axis 1 they are 2 and 0.
    const float worldRadius = Radius() * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    Vector3 toEnd;
    // The height includes the round ends, so the radius comes off: height 2 at scale 3 with a
    // world radius of 0.5 gives 3 - 0.5 = 2.5. A capsule too short for its radius becomes a ball.
    toEnd[axis] = std::max(_height * scale[axis] / 2 - worldRadius, 0.0f);
    // The length is already scaled, so it is only turned.
    toEnd = GetTransform()->TransformDirection(toEnd);
    const Vector3 middle = GetTransform()->TransformPoint(Center());
    return {middle - toEnd, middle + toEnd, worldRadius};
}

} // namespace Velder
