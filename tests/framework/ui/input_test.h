#pragma once

#include "engine/render/screen.h"
#include "support/pointer_test.h"

namespace UiTests {

/// A 1280x720 screen, worked through the engine's input queue.
class InputTest : public Testing::PointerTest {
protected:
    InputTest() { Velder::Screen::SetResolution(1280, 720); }

    void Touch(int finger, Velder::TouchPhase phase, Velder::Vector2 point) {
        input.SetTouch(finger, phase, point);
        Settle();
    }
};

} // namespace UiTests
