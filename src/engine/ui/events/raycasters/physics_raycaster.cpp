/*
 * Finds the 3D and 2D colliders under a pointer by casting a ray from the camera, and appends them
 * as raycast results. The hits of the last cast are kept and handed out again while the ray, its
 * reach, the layers and the colliders are unchanged, so a resting pointer costs no new physics
 * query.
 */
#include "engine/ui/events/raycasters/physics_raycaster.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"

namespace Velder {

namespace {

/// Exactly, since the vectors' own equality forgives the least moves.
bool Same(const Ray& a, const Ray& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.origin.z == b.origin.z &&
           a.direction.x == b.direction.x && a.direction.y == b.direction.y && a.direction.z == b.direction.z;
}

} // namespace

void PhysicsRaycaster::Describe(TypeBuilder<PhysicsRaycaster>& type) {
    type.Field("eventMask", &PhysicsRaycaster::eventMask);
}
VELDER_REGISTER(PhysicsRaycaster);

void PhysicsRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    const Ref<Camera> camera = EventCamera();
    if (!camera) {
        return;
    }
    for (const Hit& hit : HitsAlong(*camera, camera->ScreenPointToRay(pointer.position))) {
        // The index is the list's size before the append: after three results from other
        // raycasters, the first hit here gets index 3.
        results.push_back({.entity = hit.collider->Entity(),
                           .raycaster = this,
                           .distance = hit.distance,
                           .index = static_cast<int>(results.size()),
                           .worldPosition = hit.point,
                           .worldNormal = hit.normal,
                           .screenPosition = pointer.position});
    }
}

const std::vector<PhysicsRaycaster::Hit>& PhysicsRaycaster::HitsAlong(const Camera& camera, const Ray& ray) {
    // The ray stands for the pointer and for the camera's placement, lens and screen, all compared exactly.
    const float reach = camera.farClipPlane - camera.nearClipPlane;
    const LayerMask layers = FinalEventMask();
    // Only one answer is kept, so pointers at different positions that take turns replace each
    // other's. The returned reference holds until the next cast that finds something changed.
    if (_found && Same(_found->ray, ray) && _found->reach == reach && _found->layers == layers &&
        _found->colliders.Unchanged()) {
        return _found->hits;
    }
    _found.emplace(Found{.ray = ray, .reach = reach, .layers = layers, .colliders = CollidersMoment::Now()});
    for (const RaycastHit& hit : Physics::RaycastAll(ray, reach, layers)) {
        _found->hits.push_back({hit.collider, hit.point, hit.normal, hit.distance});
    }
    // 2D hits follow all 3D hits whatever their distance, and get a fixed normal.
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray, reach, layers)) {
        _found->hits.push_back({hit.collider, hit.point, Vector3::Back, hit.distance});
    }
    return _found->hits;
}

Ref<Camera> PhysicsRaycaster::EventCamera() const {
    return _camera.Get([&] { return Weak<Camera>(GetComponent<Camera>()); });
}

LayerMask PhysicsRaycaster::FinalEventMask() const {
    const Ref<Camera> camera = EventCamera();
    // A layer must be in both masks: 0110 and 0011 leave 0010.
    return camera ? LayerMask(camera->cullingMask.bits & eventMask.bits) : eventMask;
}

} // namespace Velder
