#pragma once

#include "engine/core/delegate.h"
#include "engine/input/input_source.h"

namespace Velder {

/// Turns device events, from the window or from a test, into frames of input.
///
/// Events take effect from the next frame on, in order. A frame ends with the first press or release that it takes,
/// so even the quickest click is seen held for a frame, and at the place where it happened. A release that follows a
/// move of the held mouse or finger waits for the next frame, so even the quickest flick is seen moving while held,
/// and starts a drag. The first finger also works the mouse.
class InputQueue final : public InputSource {
public:
    void MoveMouse(Vector2 position);
    void SetMouseButton(int button, bool held);
    /// In notches of the wheel; up is positive.
    void Scroll(Vector2 delta);
    /// Pressing a key that is held repeats it: it goes down again.
    void SetKey(KeyCode key, bool held);
    void Type(std::string text);
    void SetTouch(int fingerId, TouchPhase phase, Vector2 position);
    /// Lets go of every button, key and finger, for when the window will not hear of their release.
    void ReleaseAll();

    /// Whether every event has reached a frame.
    bool IsDrained() const { return _pending.empty(); }

    void BeginFrame() override;

private:
    /// What a change does to the frame that takes it: `Waits` takes nothing and leaves the change for the next frame.
    enum class Frame { GoesOn, Ends, Waits };

    template <class Change>
    void Enqueue(Change change);
    void ForgetLastFrame();
    Frame ApplyTouch(int fingerId, TouchPhase phase, Vector2 position);
    static Frame Flip(SwitchState& state, bool held);

    std::vector<Delegate<Frame()>> _pending;
    int _mouseFinger = 0;
    /// Whether the mouse moved in this frame with a button held.
    bool _mouseDragged = false;
};

} // namespace Velder
