#pragma once

#include "engine/scene/bound_event.h"
#include "engine/ui/widgets/selectable.h"

namespace Velder {

/// A switch that each tap flips.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    bool IsOn() const { return _isOn; }
    /// Raises `onValueChanged` when that is a change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    BoundEvent<bool> onValueChanged;
    /// Active only in that state; either may be missing.
    Ref<VelderEntity> whenOn;
    Ref<VelderEntity> whenOff;

protected:
    void OnEnable() override;

private:
    void ShowState();

    bool _isOn = false;
};

} // namespace Velder
