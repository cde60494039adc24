/*
 * Passes a component's changes of state on to the scene's lifecycle and to its entity's transform.
 */
#include "engine/scene/component.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/scene_lifecycle.h"

namespace Velder {

void Component::Describe(TypeBuilder<Component>& type) {
    type.Property("enabled", &Component::IsEnabled, &Component::SetEnabled);
    type.Method("SetEnabled", &Component::SetEnabled);
}
VELDER_REGISTER(Component);

void Component::SetEnabled(bool enabled) {
    // Before it has woken only the flag changes, and setting the same value again does nothing.
    if (std::exchange(_enabled, enabled) != enabled && _woken) {
        SceneLifecycle::Refresh(*this);
    }
}

void Component::NoteSettingChanged() const {
    if (_entity) {
        _entity->GetTransform()->NoteChange();
    }
}

// Reached only where no override exists, so a component without one drops out at its first call.
void Component::Update() {
    _updates = false;
    SceneLifecycle::StopUpdating(*this);
}

void Component::LateUpdate() {
    _lateUpdates = false;
    SceneLifecycle::StopLateUpdating(*this);
}

} // namespace Velder
