/*
 * Declares a box kept as a centre and a size in its entity's local space, whose setters go through
 * SetHitSetting so that a kept query result can be found out of date.
 */
#pragma once

#include "engine/render/colliders/collider.h"

namespace Velder {

/// A box that turns and scales with its entity.
class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Bounds WorldBounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { SetHitSetting(_center, center); }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { SetHitSetting(_size, size); }

private:
    std::optional<Contact> Intersect(const Ray& ray) const override;
    // Half the size along the box's own axes, in world units and without sign.
    Vector3 WorldExtents() const;

    Vector3 _center;
    Vector3 _size = Vector3::One;
};

} // namespace Velder
