/*
 * Numbers objects from 1 upward as they are constructed, and passes destruction on to
 * SceneLifecycle, either queued with a delay or at once as a batch of one.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/scene_lifecycle.h"

namespace Velder {

SceneObject::SceneObject() {
    static int lastId = 0;
    _instanceId = ++lastId;
}

void Destroy(const Ref<SceneObject>& object, float delaySeconds) {
    if (object) {
        SceneLifecycle::DestroyLater(object, delaySeconds);
    }
}

void DestroyImmediate(const Ref<SceneObject>& object) {
    const Ref<SceneObject> batch[] = {object};
    SceneLifecycle::DestroyNow(batch);
}

} // namespace Velder
