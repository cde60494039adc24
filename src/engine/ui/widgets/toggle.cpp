/*
 * Flips a flag on a click or a submit and activates one of two entities to match. Both inputs go
 * through `SetIsOn`, which ignores an unchanged state.
 */
#include "engine/ui/widgets/toggle.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    // Loading goes through the silent setter, so data raises no event.
    type.Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify);
    type.Field("whenOn", &Toggle::whenOn);
    type.Field("whenOff", &Toggle::whenOff);
    type.Field("onValueChanged", &Toggle::onValueChanged);
}
VELDER_REGISTER(Toggle);

void Toggle::SetIsOn(bool on) {
    if (on != _isOn) {
        SetIsOnWithoutNotify(on);
        // Raised last, so listeners find the new state already stored and shown.
        onValueChanged.Raise(on);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (Accepts(eventData)) {
        SetIsOn(!_isOn);
    }
}

void Toggle::OnSubmit(BaseEventData&) {
    if (IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::OnEnable() {
    ShowState();
}

void Toggle::ShowState() {
    if (whenOn) {
        whenOn->SetActive(_isOn);
    }
    if (whenOff) {
        whenOff->SetActive(!_isOn);
    }
}

} // namespace Velder
