#pragma once

#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/screen.h"
#include "support/engine_test.h"

namespace UiTests {

/// Presses and drags through the engine's input queue, on a 1280x720 screen.
class InputTest : public Testing::EngineTest {
protected:
    InputTest() { Velder::Screen::SetResolution(1280, 720); }

    void Settle() {
        while (!input.IsDrained()) {
            RunFrames(1);
        }
        RunFrames(1);
    }

    void Mouse(Velder::Vector2 point, bool held) {
        input.MoveMouse(point);
        input.SetMouseButton(0, held);
        Settle();
    }

    void Tap(Velder::Vector2 point) {
        Mouse(point, true);
        Mouse(point, false);
    }

    void Drag(Velder::Vector2 from, Velder::Vector2 to) {
        for (int step = 0; step <= 10; ++step) {
            Mouse(Velder::Vector2::Lerp(from, to, static_cast<float>(step) / 10), true);
        }
        Mouse(to, false);
    }

    void Touch(int finger, Velder::TouchPhase phase, Velder::Vector2 point) {
        input.SetTouch(finger, phase, point);
        Settle();
    }

    Velder::InputQueue& input = Velder::Input::Queue();
};

} // namespace UiTests
