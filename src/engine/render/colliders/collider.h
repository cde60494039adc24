#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/scene/transform.h"

namespace Velder {

class Collider;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

/// A shape in space that queries can find while it is enabled. Nothing is simulated.
class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& type);
    /// In the order they were enabled.
    static const std::vector<Collider*>& Enabled();
    /// Differs from an earlier reading once a collider has been enabled or disabled since.
    static std::uint64_t EnabledVersion();

    virtual Bounds WorldBounds() const = 0;
    /// The point itself when it lies inside.
    virtual Vector3 ClosestPoint(Vector3 point) const = 0;
    /// Where the ray enters; a ray that starts inside does not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = __builtin_inff());
    /// Whether what a query finds of it may have changed since the moment: its placement or that of an ancestor, its
    /// shape, its layer, or a component beside it that it reads.
    virtual bool ChangedSince(Transform::Moment moment) const;

    bool isTrigger = false;

protected:
    struct Contact {
        float distance = 0;
        Vector3 normal;
    };

    virtual std::optional<Contact> Intersect(const Ray& ray) const = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Velder
