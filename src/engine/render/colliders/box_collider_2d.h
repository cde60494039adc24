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
    /// Differs from an earlier reading once a box has been enabled or disabled since.
    static std::uint64_t EnabledVersion();

    Bounds WorldBounds() const;
    /// These two ignore depth.
    bool OverlapPoint(Vector2 point) const;
    Vector2 ClosestPoint(Vector2 point) const;
    /// The distance along the ray to where it passes through the rectangle.
    std::optional<float> Raycast(const Ray& ray) const;
    /// Whether what a query finds of it may have changed since the moment: its placement or that of an ancestor, its
    /// rectangle or its layer.
    bool ChangedSince(Transform::Moment moment) const;

    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) { SetHitSetting(_offset, offset); }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { SetHitSetting(_size, size); }

private:
    void OnEnable() override;
    void OnDisable() override;
    /// From the centre, along the entity's axes but in world units.
    Vector2 ToBoxSpace(Vector3 point) const;
    Vector2 WorldExtents() const;
    bool Holds(Vector3 point) const;

    Vector2 _offset;
    Vector2 _size = Vector2::One;
};

} // namespace Velder
