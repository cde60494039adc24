#pragma once

#include "engine/scene/bound_event.h"
#include "engine/scene/velder_behaviour.h"

namespace Tessaro::GUIControl {

/// Turns the device's back button (Escape on a desktop) into a call that the template binds, such as the stack's
/// `OnSpecialButtonClickedEvent`.
class BackButtonListener final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BackButtonListener>& type);

    Velder::BoundEvent<> onBack;

private:
    void Update() override;
};

} // namespace Tessaro::GUIControl
