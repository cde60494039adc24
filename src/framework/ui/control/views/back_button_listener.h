#pragma once

#include "engine/scene/bound_event.h"
#include "engine/scene/velder_behaviour.h"

#include <vector>

namespace Tessaro::GUIControl {

/// Turns the device's back button (Escape on a desktop) into a call that the template binds, such as the stack's
/// `OnSpecialButtonClickedEvent`. A scene's own back button can take the press first (`Take`): the listener reads the
/// key after every scene object's frame, so that one press does only one thing whatever the order of the objects.
class BackButtonListener final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BackButtonListener>& type);

    Velder::BoundEvent<> onBack;

    /// While anything holds it the button does nothing, as while a guided lesson lets only its own element be
    /// pressed. A holder that is destroyed lets go by itself.
    void Hold(const Velder::Ref<Velder::Object>& holder);
    void Release(const Velder::Ref<Velder::Object>& holder);
    bool IsHeld();

    /// Claims this frame's press of the back button: true for the first caller of the frame, and only while nothing
    /// holds the button and no text field took the press to end its edit.
    bool Take();

private:
    void LateUpdate() override;

    std::vector<Velder::Weak<Velder::Object>> _holders;
    int _takenInFrame = -1;
};

} // namespace Tessaro::GUIControl
