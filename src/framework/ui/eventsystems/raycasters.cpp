#include "framework/ui/eventsystems/raycasters.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/collider.h"
#include "engine/render/colliders/physics.h"

#include <algorithm>

namespace Tessaro::EventSystems {

using namespace Velder;

namespace {

/// A hit of either kind of collider.
struct Hit {
    Ref<Component> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

int PriorityOf(const Hit& hit) {
    // Only the collider's own entity says, not its ancestors.
    for (Component* component : hit.collider->Entity()->Components()) {
        if (const auto* prioritizable = dynamic_cast<const ITouchPrioritizable*>(component)) {
            return prioritizable->TouchPriority();
        }
    }
    return -1;
}

float DistanceToRay(const Hit& hit, const Ray& ray) {
    return Vector3::Cross(ray.direction, hit.collider->GetTransform()->Position() - ray.origin).Magnitude();
}

} // namespace

VELDER_REGISTER(EmptyRaycaster);

void PhysicsRaycasterCustomSort::Describe(TypeBuilder<PhysicsRaycasterCustomSort>& type) {
    type.Field("_sortType", &PhysicsRaycasterCustomSort::_sortType);
}
VELDER_REGISTER(PhysicsRaycasterCustomSort);

void PhysicsRaycasterCustomSort::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    const Ref<Camera> camera = EventCamera();
    if (!camera) {
        return;
    }
    const Ray ray = camera->ScreenPointToRay(pointer.position);
    const float reach = camera->farClipPlane - camera->nearClipPlane;
    std::vector<Hit> hits;
    for (const RaycastHit& hit : Physics::RaycastAll(ray, reach, FinalEventMask())) {
        hits.push_back({hit.collider, hit.point, hit.normal, hit.distance});
    }
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray, reach, FinalEventMask())) {
        hits.push_back({hit.collider, hit.point, Vector3::Back, hit.distance});
    }
    if (hits.empty()) {
        return;
    }
    const auto best = std::ranges::min_element(hits, [&](const Hit& a, const Hit& b) {
        switch (_sortType) {
        case SortType::Priority:
            return PriorityOf(a) > PriorityOf(b);
        case SortType::DistanceToCenter:
            return DistanceToRay(a, ray) < DistanceToRay(b, ray);
        default:
            return a.distance < b.distance;
        }
    });
    results.push_back({.entity = best->collider->Entity(),
                       .raycaster = this,
                       .distance = best->distance,
                       .index = static_cast<int>(results.size()),
                       .worldPosition = best->point,
                       .worldNormal = best->normal,
                       .screenPosition = pointer.position});
}

} // namespace Tessaro::EventSystems
