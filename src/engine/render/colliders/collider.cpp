#include "engine/render/colliders/collider.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {
namespace {

std::vector<Collider*> enabledColliders;

} // namespace

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger);
}
VELDER_REGISTER(Collider);

const std::vector<Collider*>& Collider::Enabled() {
    return enabledColliders;
}

void Collider::OnEnable() {
    enabledColliders.push_back(this);
}

void Collider::OnDisable() {
    std::erase(enabledColliders, this);
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    const Ray unitRay{ray.origin, ray.direction.Normalized()};
    const std::optional<Contact> contact = unitRay.direction == Vector3::Zero ? std::nullopt : Intersect(unitRay);
    if (!contact || contact->distance > maxDistance) {
        return std::nullopt;
    }
    return RaycastHit{this, unitRay.GetPoint(contact->distance), contact->normal, contact->distance};
}

} // namespace Velder
