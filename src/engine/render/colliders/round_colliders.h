#pragma once

#include "engine/render/colliders/collider.h"

namespace Velder {

/// All the points within a radius of a line segment. It stays round however its entity is scaled.
class RoundCollider : public Collider {
public:
    static void Describe(TypeBuilder<RoundCollider>& type);

    Bounds WorldBounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;

    Vector3 center;
    float radius = 0.5f;

protected:
    struct Shape {
        Vector3 from;
        Vector3 to;
        float radius = 0;
    };

    virtual Shape WorldShape() const = 0;
    Vector3 AbsoluteScale() const;

private:
    std::optional<Contact> Intersect(const Ray& ray) const override;
};

class SphereCollider final : public RoundCollider {
private:
    Shape WorldShape() const override;
};

class CapsuleCollider final : public RoundCollider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    /// From end to end.
    float height = 2;
    /// The axis it lies along: 0 for x, 1 for y, 2 for z.
    int direction = 1;

private:
    Shape WorldShape() const override;
};

} // namespace Velder
