/*
 * Keeps the enabled colliders with a version of that list, and gives all shapes one ray query.
 * Raycast makes the direction unit length, has the subclass's Intersect find the entry, then
 * applies the limit and builds the hit. A shape's Intersect can thus count on a unit direction,
 * and its distances are world units.
 */
#include "engine/render/colliders/collider.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {
namespace {

std::vector<Collider*> enabledColliders;
std::uint64_t enabledVersion = 0;

} // namespace

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger);
}
VELDER_REGISTER(Collider);

const std::vector<Collider*>& Collider::Enabled() {
    return enabledColliders;
}

std::uint64_t Collider::EnabledVersion() {
    return enabledVersion;
}

void Collider::OnEnable() {
    enabledColliders.push_back(this);
    ++enabledVersion;
}

void Collider::OnDisable() {
    std::erase(enabledColliders, this);
    ++enabledVersion;
}

bool Collider::ChangedSince(Transform::Moment moment) const {
    // The shapes' and the layer's setters note their changes on the entity's transform, as switching does.
    return GetTransform()->OwnOrAboveChangedSince(moment);
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    const Ray unitRay{ray.origin, ray.direction.Normalized()};
    // A direction without length counts as a miss and does not reach Intersect.
    const std::optional<Contact> contact = unitRay.direction == Vector3::Zero ? std::nullopt : Intersect(unitRay);
    // A hit at exactly maxDistance still counts.
    if (!contact || contact->distance > maxDistance) {
        return std::nullopt;
    }
    return RaycastHit{this, unitRay.GetPoint(contact->distance), contact->normal, contact->distance};
}

} // namespace Velder
