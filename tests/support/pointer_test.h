/*
 * Turns pointer and key actions into input queue entries and runs frames until the queue reports
 * itself drained, before the helper returns.
 */
#pragma once

#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "support/engine_test.h"

namespace Testing {

/// Presses, drags and keys through the engine's input queue, running frames until the queue is drained.
class PointerTest : public EngineTest {
protected:
    void Settle() {
        while (!input.IsDrained()) {
            RunFrames(1);
        }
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
        // Eleven held points, both ends included: from x 0 to 100 they are 0, 10 and so on to 100;
        // the first also presses the button.
        for (int step = 0; step <= 10; ++step) {
            Mouse(Velder::Vector2::Lerp(from, to, static_cast<float>(step) / 10), true);
        }
        Mouse(to, false);
    }

    void Press(Velder::KeyCode key) {
        input.SetKey(key, true);
        input.SetKey(key, false);
        Settle();
    }

    Velder::InputQueue& input = Velder::Input::Queue();
};

} // namespace Testing
