/*
 * Pairs each mouse button's change of state with its pointer data; a slot keeps what
 * `SetButtonState` last put there, so it must be set anew for each frame.
 */
#pragma once

#include "engine/ui/events/event_data.h"

namespace Velder {

enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

/// What one mouse button did in this frame.
struct MouseButtonEventData {
    FramePressState buttonState = FramePressState::NotChanged;
    Ref<PointerEventData> buttonData;

    bool PressedThisFrame() const {
        // A button that goes down and up within one frame counts here and in `ReleasedThisFrame`
        // too.
        return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
    }
    bool ReleasedThisFrame() const {
        return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
    }
};

/// The three mouse buttons in this frame.
class MouseState {
public:
    const MouseButtonEventData& GetButtonState(InputButton button) const;
    void SetButtonState(InputButton button, FramePressState state, const Ref<PointerEventData>& data);
    bool AnyPressesThisFrame() const;
    bool AnyReleasesThisFrame() const;

private:
    // A button that was never set reads as `NotChanged`, neither pressed nor released.
    MouseButtonEventData _buttons[3];
};

} // namespace Velder
