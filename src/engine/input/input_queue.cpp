/*
 * Stores each device event as a change that is run later, when a frame begins. BeginFrame first
 * clears what belonged to the last frame, then runs changes in order until one ends the frame or
 * asks to wait. The changes write the public state inherited from InputSource, which stays as it
 * is until the next BeginFrame.
 */
#include "engine/input/input_queue.h"

#include <algorithm>

namespace Velder {

template <class Change>
void InputQueue::Enqueue(Change change) {
    _pending.emplace_back(this, std::move(change));
}

void InputQueue::MoveMouse(Vector2 position) {
    Enqueue([this, position] {
        // A move to the same place is no drag, so it does not delay a release.
        _mouseDragged =
            _mouseDragged || (position != mousePosition && std::ranges::any_of(mouseButtons, &SwitchState::held));
        mousePosition = position;
        return Frame::GoesOn;
    });
}

void InputQueue::SetMouseButton(int button, bool held) {
    if (button >= 0 && button < MouseButtonCount) {
        Enqueue([this, button, held] {
            // ForgetLastFrame clears the drag flag, so the same release goes through when it is
            // retried in the next frame.
            if (!held && _mouseDragged && mouseButtons[button].held) {
                return Frame::Waits;
            }
            return Flip(mouseButtons[button], held);
        });
    }
}

void InputQueue::Scroll(Vector2 delta) {
    Enqueue([this, delta] {
        mouseScrollDelta += delta;
        return Frame::GoesOn;
    });
}

void InputQueue::SetKey(KeyCode key, bool held) {
    if (key == KeyCode::None) {
        return;
    }
    Enqueue([this, key, held] {
        SwitchState& state = keys[static_cast<int>(key)];
        if (held) {
            // Makes Flip see a change on a repeated press, so `wentDown` is set again and the
            // frame ends.
            state.held = false;
        }
        return Flip(state, held);
    });
}

void InputQueue::Type(std::string text) {
    Enqueue([this, text = std::move(text)] {
        typedText += text;
        return Frame::GoesOn;
    });
}

void InputQueue::SetTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Enqueue([=, this] { return ApplyTouch(fingerId, phase, position); });
}

void InputQueue::ReleaseAll() {
    Enqueue([this] {
        for (SwitchState& button : mouseButtons) {
            Flip(button, false);
        }
        for (SwitchState& key : keys) {
            Flip(key, false);
        }
        for (Touch& touch : touches) {
            // The cancelled touches stay listed for this frame and are erased when the next
            // begins.
            touch.phase = TouchPhase::Canceled;
        }
        return Frame::Ends;
    });
}

void InputQueue::BeginFrame() {
    ForgetLastFrame();
    auto next = _pending.begin();
    for (Frame frame = Frame::GoesOn; next != _pending.end() && frame == Frame::GoesOn;) {
        frame = (*next)();
        // A waiting change stays at the front, since the erase below stops before it. With a press
        // and a release queued, the first frame takes the press and the second the release.
        if (frame != Frame::Waits) {
            ++next;
        }
    }
    _pending.erase(_pending.begin(), next);
}

void InputQueue::ForgetLastFrame() {
    for (SwitchState& button : mouseButtons) {
        // Keeps `held` and resets `wentDown` and `wentUp` to false.
        button = {button.held};
    }
    for (SwitchState& key : keys) {
        key = {key.held};
    }
    std::erase_if(touches, [](const Touch& touch) { return touch.IsLifted(); });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    mouseScrollDelta = {};
    typedText.clear();
    _mouseDragged = false;
}

InputQueue::Frame InputQueue::ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
    auto touch = std::ranges::find(touches, fingerId, &Touch::fingerId);
    if (touch == touches.end()) {
        // A finger that is not down can only begin; its late moves and lifts are dropped.
        if (phase != TouchPhase::Began) {
            return Frame::GoesOn;
        }
        // A finger works the mouse only if no other touch is listed when it lands.
        if (touches.empty()) {
            _mouseFinger = fingerId;
        }
        touchSupported = true;
        touch = touches.insert(touches.end(), Touch{fingerId, position});
    } else if ((phase == TouchPhase::Ended || phase == TouchPhase::Canceled) &&
               (touch->deltaPosition != Vector2::Zero || position != touch->position)) {
        // The finger is seen where it lifts, still down, for a frame before it lifts.
        if (position != touch->position) {
            // Applies the last move now. In the next frame the delta is cleared and the position
            // matches, so the retried lift passes this branch.
            ApplyTouch(fingerId, TouchPhase::Moved, position);
        }
        return Frame::Waits;
    }
    // Adds up, so several moves in one frame report their whole distance.
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    touch->phase = phase;
    if (fingerId == _mouseFinger) {
        mousePosition = position;
        Flip(mouseButtons[0], !touch->IsLifted());
    }
    return phase == TouchPhase::Began || touch->IsLifted() ? Frame::Ends : Frame::GoesOn;
}

InputQueue::Frame InputQueue::Flip(SwitchState& state, bool held) {
    // A switch already in the wanted state raises no edge and does not use up the frame.
    if (state.held == held) {
        return Frame::GoesOn;
    }
    state = {held, held, !held};
    return Frame::Ends;
}

} // namespace Velder
