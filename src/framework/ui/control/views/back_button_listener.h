#pragma once

#include "engine/scene/bound_event.h"
#include "engine/scene/velder_behaviour.h"

#include <vector>

namespace Tessaro::GUIControl {

/// Turns the device's back button (Escape on a desktop) into a call that the template binds, such as the stack's
/// `OnSpecialButtonClickedEvent`.
class BackButtonListener final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BackButtonListener>& type);

    Velder::BoundEvent<> onBack;

    /// While anything holds it the button does nothing, as while a guided lesson lets only its own element be
    /// pressed. A holder that is destroyed lets go by itself.
    void Hold(const Velder::Ref<Velder::Object>& holder);
    void Release(const Velder::Ref<Velder::Object>& holder);
    bool IsHeld();

private:
    void Update() override;

    std::vector<Velder::Weak<Velder::Object>> _holders;
};

} // namespace Tessaro::GUIControl
