#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/scene/transform.h"

namespace Velder {

/// A flat rectangle in its entity's x-y plane, which the queries of `Physics2D` find while it is enabled.
class BoxCollider2D final : public Component {
public:
    static void Describe(TypeBuilder<BoxCollider2D>& type);
    /// In the order they were enabled.
    static const std::vector<BoxCollider2D*>& Enabled();

    Bounds WorldBounds() const;
    /// These two ignore depth.
    bool OverlapPoint(Vector2 point) const;
    Vector2 ClosestPoint(Vector2 point) const;
    /// The distance along the ray to where it passes through the rectangle.
    std::optional<float> Raycast(const Ray& ray) const;

    Vector2 offset;
    Vector2 size = Vector2::One;

private:
    void OnEnable() override;
    void OnDisable() override;
    /// From the centre, along the entity's axes but in world units.
    Vector2 ToBoxSpace(Vector3 point) const;
    Vector2 WorldExtents() const;
    bool Holds(Vector3 point) const;
};

} // namespace Velder
