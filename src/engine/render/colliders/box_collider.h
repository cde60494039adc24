#pragma once

#include "engine/render/colliders/collider.h"

namespace Velder {

/// A box that turns and scales with its entity.
class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Bounds WorldBounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;

    Vector3 center;
    Vector3 size = Vector3::One;

private:
    std::optional<Contact> Intersect(const Ray& ray) const override;
    Vector3 WorldExtents() const;
};

} // namespace Velder
