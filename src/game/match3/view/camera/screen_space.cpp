/*
 * Finds the camera that shows an object, and re-expresses a point seen through one camera for
 * another by way of their shared screen position.
 */
#include "game/match3/view/camera/screen_space.h"

#include "engine/render/camera.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"

using namespace Velder;

namespace ScreenSpace {

Ref<Camera> CameraOf(const Ref<Transform>& transform) {
    if (!transform) {
        return nullptr;
    }
    // The nearest canvas, the object's own included, settles the answer whatever camera its root
    // has.
    for (Ref<Transform> at = transform; at; at = at->Parent()) {
        if (const Ref<Canvas> canvas = at->GetComponent<Canvas>()) {
            return canvas->RootCanvas()->WorldCamera();
        }
    }
    const int layer = transform->Entity()->Layer();
    Ref<Camera> drawing;
    for (const Ref<Camera>& camera : Camera::All()) {
        if (camera->cullingMask.Contains(layer)) {
            drawing = camera;
        }
    }
    return drawing;
}

Vector3 Carry(Vector3 point, const Ref<Camera>& from, const Ref<Camera>& to, float depth) {
    if (!from || !to || from == to) {
        return point;
    }
    const Vector3 screen = from->WorldToScreenPoint(point);
    // The third coordinate is a distance from `to`: for depth 0 and a camera at z -10 it is 10.
    return to->ScreenToWorldPoint({screen.x, screen.y, depth - to->GetTransform()->Position().z});
}

} // namespace ScreenSpace
