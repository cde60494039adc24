/*
 * Answers queries from the state that a source holds for the current frame. Named buttons and axes
 * are worked out from the keys and the wheel on each call, so nothing has to be kept in step.
 */
#include "engine/input/input_source.h"

namespace Velder {

namespace {

constexpr float AxisUnitsPerWheelNotch = 0.1f;

// Each flag is joined by itself, so pressing one arrow while the other is held still reports
// `wentDown`.
SwitchState Either(SwitchState a, SwitchState b) {
    return {a.held || b.held, a.wentDown || b.wentDown, a.wentUp || b.wentUp};
}

} // namespace

SwitchState InputSource::MouseButton(int button) const {
    // An unknown button reads as untouched instead of reaching past the array.
    return button >= 0 && button < MouseButtonCount ? mouseButtons[button] : SwitchState();
}

SwitchState InputSource::Key(KeyCode key) const {
    const int index = static_cast<int>(key);
    return index >= 0 && index < KeyCount ? keys[index] : SwitchState();
}

SwitchState InputSource::Button(std::string_view name) const {
    if (name == "Submit") {
        return Key(KeyCode::Return);
    }
    if (name == "Cancel") {
        return Key(KeyCode::Escape);
    }
    if (name == "Horizontal") {
        return Either(Key(KeyCode::LeftArrow), Key(KeyCode::RightArrow));
    }
    if (name == "Vertical") {
        return Either(Key(KeyCode::DownArrow), Key(KeyCode::UpArrow));
    }
    return {};
}

float InputSource::Axis(std::string_view name) const {
    if (name == "Horizontal") {
        // Opposite arrows held together cancel out: 1 - 1 gives 0.
        return static_cast<float>(Key(KeyCode::RightArrow).held - Key(KeyCode::LeftArrow).held);
    }
    if (name == "Vertical") {
        return static_cast<float>(Key(KeyCode::UpArrow).held - Key(KeyCode::DownArrow).held);
    }
    // Three notches up give 0.3; an unknown name gives 0.
    return name == "Mouse ScrollWheel" ? mouseScrollDelta.y * AxisUnitsPerWheelNotch : 0;
}

} // namespace Velder
