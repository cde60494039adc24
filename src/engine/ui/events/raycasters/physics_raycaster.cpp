#include "engine/ui/events/raycasters/physics_raycaster.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/physics.h"

namespace Velder {

void PhysicsRaycaster::Describe(TypeBuilder<PhysicsRaycaster>& type) {
    type.Field("eventMask", &PhysicsRaycaster::eventMask);
}
VELDER_REGISTER(PhysicsRaycaster);

void PhysicsRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    const Ref<Camera> camera = EventCamera();
    if (!camera) {
        return;
    }
    const auto append = [&](const auto& hit, Vector3 normal) {
        results.push_back({.entity = hit.collider->Entity(),
                           .raycaster = this,
                           .distance = hit.distance,
                           .index = static_cast<int>(results.size()),
                           .worldPosition = hit.point,
                           .worldNormal = normal,
                           .screenPosition = pointer.position});
    };
    const Ray ray = camera->ScreenPointToRay(pointer.position);
    const float reach = camera->farClipPlane - camera->nearClipPlane;
    for (const RaycastHit& hit : Physics::RaycastAll(ray, reach, FinalEventMask())) {
        append(hit, hit.normal);
    }
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray, reach, FinalEventMask())) {
        append(hit, Vector3::Back);
    }
}

Ref<Camera> PhysicsRaycaster::EventCamera() const {
    return GetComponent<Camera>();
}

LayerMask PhysicsRaycaster::FinalEventMask() const {
    const Ref<Camera> camera = EventCamera();
    return camera ? LayerMask(camera->cullingMask.bits & eventMask.bits) : eventMask;
}

} // namespace Velder
