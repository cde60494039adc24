#pragma once

#include "engine/core/reflection/type.h"

namespace Velder {

/// An entity or a component. It belongs to the scene until it is destroyed; from then on its handles test false.
class SceneObject : public Object {
public:
    SceneObject();
    SceneObject(const SceneObject&) = delete;

    /// Unique in this run, and rising in order of creation.
    int InstanceId() const { return _instanceId; }
    bool IsDestroyed() const { return GetLifeline().gone; }
    /// True already while the hooks of its destruction run.
    bool IsDying() const { return _dying; }

private:
    friend class SceneLifecycle;

    int _instanceId;
    bool _dying = false;
};

/// Destroys an entity with all below it, or a single component, at the end of the frame (in which the scaled delay
/// has passed). Each of these does nothing with an object that is already gone.
void Destroy(const Ref<SceneObject>& object, float delaySeconds = 0);
void DestroyImmediate(const Ref<SceneObject>& object);

} // namespace Velder
