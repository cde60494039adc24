/*
 * Runs each query over all enabled colliders: it filters them by layer, asks each shape, and where
 * order matters sorts the results. Raycast and OverlapPoint take the front of the full list, so
 * they save no work over RaycastAll and OverlapPointAll. CollidersMoment lets a caller keep a
 * result, by recording the transform moment and both enabled versions before the query and
 * checking them later.
 */
#include "engine/render/colliders/physics.h"

#include <algorithm>

namespace Velder {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    const std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layers);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layers) {
    std::vector<RaycastHit> hits;
    for (Collider* collider : Collider::Enabled()) {
        // The layer alone decides who takes part; isTrigger is not looked at.
        if (!layers.Contains(collider->Entity()->Layer())) {
            continue;
        }
        if (const std::optional<RaycastHit> hit = collider->Raycast(ray, maxDistance)) {
            hits.push_back(*hit);
        }
    }
    // A stable sort leaves hits at equal distances in the order their colliders were enabled.
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
    return hits;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, LayerMask layers) {
    std::vector<Ref<Collider>> found;
    for (Collider* collider : Collider::Enabled()) {
        // Comparing squares spares a root. The tolerance absorbs rounding in the nearest point,
        // without which a radius of 0 could miss a collider that holds the centre.
        if (layers.Contains(collider->Entity()->Layer()) &&
            (collider->ClosestPoint(center) - center).SqrMagnitude() <= radius * radius + VectorTolerance) {
            found.emplace_back(collider);
        }
    }
    return found;
}

Ref<BoxCollider2D> Physics2D::OverlapPoint(Vector2 point, LayerMask layers) {
    const std::vector<Ref<BoxCollider2D>> found = OverlapPointAll(point, layers);
    return found.empty() ? nullptr : found.front();
}

std::vector<Ref<BoxCollider2D>> Physics2D::OverlapPointAll(Vector2 point, LayerMask layers) {
    std::vector<Ref<BoxCollider2D>> found;
    for (BoxCollider2D* box : BoxCollider2D::Enabled()) {
        if (layers.Contains(box->Entity()->Layer()) && box->OverlapPoint(point)) {
            found.emplace_back(box);
        }
    }
    // OverlapPoint answers with the front of this order. The z is that of the entity, and boxes at
    // the same z stay in the order they were enabled.
    std::ranges::stable_sort(found, {},
                             [](const Ref<BoxCollider2D>& box) { return box->GetTransform()->Position().z; });
    return found;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Ray& ray, float maxDistance, LayerMask layers) {
    std::vector<RaycastHit2D> hits;
    for (BoxCollider2D* box : BoxCollider2D::Enabled()) {
        const std::optional<float> distance =
            layers.Contains(box->Entity()->Layer()) ? box->Raycast(ray) : std::nullopt;
        // The box's own Raycast knows no limit, so it is applied here.
        if (distance && *distance <= maxDistance) {
            hits.push_back({box, ray.GetPoint(*distance), *distance});
        }
    }
    std::ranges::stable_sort(hits, {}, &RaycastHit2D::distance);
    return hits;
}

CollidersMoment CollidersMoment::Now() {
    CollidersMoment now;
    // A change made after this reading counts as one, which is why it has to come before the query
    // and not after it.
    now._moment = Transform::Now();
    now._enabled = Collider::EnabledVersion();
    now._enabledBoxes = BoxCollider2D::EnabledVersion();
    return now;
}

bool CollidersMoment::Unchanged() const {
    // The versions go first because they are cheap and because they alone reveal a collider that
    // was disabled: it has left the list, so the loops below cannot ask it.
    return _enabled == Collider::EnabledVersion() && _enabledBoxes == BoxCollider2D::EnabledVersion() &&
           std::ranges::none_of(Collider::Enabled(),
                                [&](const Collider* each) { return each->ChangedSince(_moment); }) &&
           std::ranges::none_of(BoxCollider2D::Enabled(),
                                [&](const BoxCollider2D* each) { return each->ChangedSince(_moment); });
}

} // namespace Velder
