#pragma once

#include "engine/scene/velder_entity.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace Velder {

/// One aspect of an entity. The engine calls its hooks, and logs what they throw.
///
/// The hooks are private here, so that no override calls the empty one: that is how the engine learns that a
/// component needs no per-frame call. A subclass may declare its overrides as it likes.
class Component : public SceneObject, public ComponentQueries<Component> {
public:
    static void Describe(TypeBuilder<Component>& type);

    const Weak<VelderEntity>& Entity() const { return _entity; }
    const Ref<Transform>& GetTransform() const { return _entity->GetTransform(); }
    const std::string& Name() const { return _entity->Name(); }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True from `OnEnable` to `OnDisable`.
    bool IsActiveAndEnabled() const { return _running; }
    /// Never true in a template.
    bool HasWoken() const { return _woken; }

protected:
    /// For a setting that decides what a pointer hits: what was worked out from the hierarchy is worked out anew.
    void NoteSettingChanged() const;
    /// Sets such a setting, noting it only when it changes. A plain value changes with any of its bits: the vectors'
    /// own equality forgives the least moves, which still move what a ray hits.
    template <class T>
    void SetHitSetting(T& field, T value) {
        const T old = std::exchange(field, std::move(value));
        bool changed = false;
        if constexpr (std::is_trivially_copyable_v<T>) {
            changed = std::memcmp(&old, &field, sizeof(T)) != 0;
        } else {
            changed = old != field;
        }
        if (changed) {
            NoteSettingChanged();
        }
    }

private:
    friend class SceneLifecycle;

    /// As soon as it is on an entity, in templates too, before any field is set: the place to add what it needs.
    virtual void OnAdded() {}
    /// Inside the call that adds, instantiates or first activates it, even when it is disabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Before its first update, in the order in which components were enabled.
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    /// Only for a component that woke.
    virtual void OnDestroy() {}

    /// These three reach the components of every active entity.
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    /// These two reach the components on a camera's entity.
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnDrawGizmos() {}

    /// The entity or one of its ancestors has a new parent.
    virtual void OnTransformParentChanged() {}
    /// The entity gained or lost a child, or their order changed.
    virtual void OnTransformChildrenChanged() {}
    /// The entity became inactive or this component is being destroyed, enabled or not.
    virtual void OnDeactivated() {}

    Weak<VelderEntity> _entity;
    /// Keeps the entity readable after both are destroyed.
    Ref<VelderEntity> _entityShare;
    int _updateSlot = -1;
    int _lateUpdateSlot = -1;
    bool _enabled = true;
    bool _woken = false;
    bool _running = false;
    bool _started = false;
    bool _updates = true;
    bool _lateUpdates = true;
};

} // namespace Velder
