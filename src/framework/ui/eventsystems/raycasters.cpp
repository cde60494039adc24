/*
 * Casts the pointer's ray through the event camera and reports at most one hit, chosen by the
 * configured order. The helpers at the top supply the measures for that choice, and the raycaster
 * that finds nothing is registered here too.
 */
#include "framework/ui/eventsystems/raycasters.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/collider.h"
#include "engine/render/colliders/physics.h"

#include <algorithm>

namespace Tessaro::EventSystems {

using namespace Velder;

namespace {

using Hit = PhysicsRaycaster::Hit;

// The first component that implements the interface decides. An entity without one gets -1, so it
// still beats an entity that answers -2.
int PriorityOf(const Hit& hit) {
    // Only the collider's own entity says, not its ancestors.
    for (Component* component : hit.collider->Entity()->Components()) {
        if (const auto* prioritizable = dynamic_cast<const ITouchPrioritizable*>(component)) {
            return prioritizable->TouchPriority();
        }
    }
    return -1;
}

// The cross product's length is the distance from the ray's line when the direction has length 1:
// direction (0,0,1) from the origin and an entity at (3,4,10) give (-4,3,0), so 5. Another length
// would scale all hits of a ray alike and leave their order as it is.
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
    // The best is chosen anew each time: a priority is the game's to answer, and may change unheard.
    const std::vector<Hit>& hits = HitsAlong(*camera, ray);
    // Needed before the search, whose result is dereferenced below and would be the end iterator
    // for an empty list.
    if (hits.empty()) {
        return;
    }
    // The smallest element wins, so priorities are compared the other way round to put the highest
    // first. Among equals the earliest hit stays: of 5, -1 and 5 it is the first 5.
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
