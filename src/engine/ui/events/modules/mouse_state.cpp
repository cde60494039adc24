/*
 * Keeps each button's state and pointer data in the slot of its number, and scans the slots for
 * the whole-mouse questions.
 */
#include "engine/ui/events/modules/mouse_state.h"

#include <algorithm>

namespace Velder {

const MouseButtonEventData& MouseState::GetButtonState(InputButton button) const {
    // The button's numeric value is the index, so it must be 0, 1 or 2.
    return _buttons[static_cast<int>(button)];
}

void MouseState::SetButtonState(InputButton button, FramePressState state, const Ref<PointerEventData>& data) {
    _buttons[static_cast<int>(button)] = {state, data};
}

bool MouseState::AnyPressesThisFrame() const {
    return std::ranges::any_of(_buttons, &MouseButtonEventData::PressedThisFrame);
}

bool MouseState::AnyReleasesThisFrame() const {
    return std::ranges::any_of(_buttons, &MouseButtonEventData::ReleasedThisFrame);
}

} // namespace Velder
