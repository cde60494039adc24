#pragma once

#include "engine/render/colliders/collider.h"

namespace Velder {

/// All the points within a radius of a line segment. It stays round however its entity is scaled.
class RoundCollider : public Collider {
public:
    static void Describe(TypeBuilder<RoundCollider>& type);

    Bounds WorldBounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { SetHitSetting(_center, center); }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { SetHitSetting(_radius, radius); }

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

    Vector3 _center;
    float _radius = 0.5f;
};

class SphereCollider final : public RoundCollider {
private:
    Shape WorldShape() const override;
};

class CapsuleCollider final : public RoundCollider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    /// From end to end.
    float Height() const { return _height; }
    void SetHeight(float height) { SetHitSetting(_height, height); }
    /// The axis it lies along: 0 for x, 1 for y, 2 for z.
    int Direction() const { return _direction; }
    void SetDirection(int direction) { SetHitSetting(_direction, direction); }

private:
    Shape WorldShape() const override;

    float _height = 2;
    int _direction = 1;
};

} // namespace Velder
