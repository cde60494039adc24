/*
 * Keeps the list of enabled 2D boxes and tests points and rays against a box's rectangle. Points
 * given as x and y borrow the entity's z, and a ray is first reduced to the point where it meets
 * the box's plane; ToBoxSpace then brings the point into the frame that WorldExtents measures. The
 * list and its version change together, so a kept query result can tell that the set of boxes is
 * different.
 */
#include "engine/render/colliders/box_collider_2d.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/geometry/box_corners.h"

#include <cmath>

namespace Velder {
namespace {

// The pointers own nothing: a box has to leave through OnDisable before it is destroyed.
std::vector<BoxCollider2D*> enabledBoxes;
std::uint64_t enabledVersion = 0;

} // namespace

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& type) {
    type.Property("offset", &BoxCollider2D::Offset, &BoxCollider2D::SetOffset);
    type.Property("size", &BoxCollider2D::Size, &BoxCollider2D::SetSize);
}
VELDER_REGISTER(BoxCollider2D);

const std::vector<BoxCollider2D*>& BoxCollider2D::Enabled() {
    return enabledBoxes;
}

std::uint64_t BoxCollider2D::EnabledVersion() {
    return enabledVersion;
}

void BoxCollider2D::OnEnable() {
    enabledBoxes.push_back(this);
    ++enabledVersion;
}

void BoxCollider2D::OnDisable() {
    // Erasing keeps the rest in the order they were enabled, which decides ties in the sorted
    // queries.
    std::erase(enabledBoxes, this);
    // Counts up here too, so that enabling a box and disabling it again still differs from the
    // earlier reading.
    ++enabledVersion;
}

bool BoxCollider2D::ChangedSince(Transform::Moment moment) const {
    return GetTransform()->OwnOrAboveChangedSince(moment);
}

Bounds BoxCollider2D::WorldBounds() const {
    return TransformBounds({_offset, _size}, GetTransform()->LocalToWorld());
}

Vector2 BoxCollider2D::ToBoxSpace(Vector3 point) const {
    return GetTransform()->InverseTransformDirection(point - GetTransform()->TransformPoint(_offset)).XY();
}

Vector2 BoxCollider2D::WorldExtents() const {
    const Vector2 half = _size * GetTransform()->LossyScale().XY() / 2;
    return Vector2::Max(half, -half);
}

bool BoxCollider2D::Holds(Vector3 point) const {
    const Vector2 local = ToBoxSpace(point);
    const Vector2 extents = WorldExtents();
    // Edges count as inside: a size of 2 by 1 at scale 1 holds x from -1 to 1 and y from -0.5 to
    // 0.5.
    return std::abs(local.x) <= extents.x && std::abs(local.y) <= extents.y;
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    return Holds({point, GetTransform()->Position().z});
}

Vector2 BoxCollider2D::ClosestPoint(Vector2 point) const {
    const Vector2 local = ToBoxSpace({point, GetTransform()->Position().z});
    const Vector2 clamped = Vector2::Min(Vector2::Max(local, -WorldExtents()), WorldExtents());
    return point + GetTransform()->TransformDirection(clamped - local).XY();
}

std::optional<float> BoxCollider2D::Raycast(const Ray& ray) const {
    // The offset has no depth, so the plane through the entity's position also holds the
    // rectangle.
    const std::optional<float> distance =
        Plane::Through(GetTransform()->Forward(), GetTransform()->Position()).Raycast(ray);
    return distance && Holds(ray.GetPoint(*distance)) ? distance : std::nullopt;
}

} // namespace Velder
