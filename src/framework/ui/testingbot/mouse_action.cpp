/*
 * Plays one press over successive Update calls: start, hold while moving, release, with events at
 * both ends.
 */
#include "framework/ui/testingbot/mouse_action.h"

#include <algorithm>

namespace Tessaro::TestingBot {

void MouseAction::Update(float dt) {
    if (!_hasStarted) {
        Start();
        return;
    }
    _elapsedTime += dt;
    // The _clicked test guarantees a frame with the button down: with a duration of 0.1 and a
    // first step of 0.5, this call presses and the next one releases.
    if (_elapsedTime >= ClickDuration && _clicked) {
        _clicked = false;
        _position = EndPosition;
        Finish();
        return;
    }
    _clicked = true;
    // A press of no duration is at its end point at once.
    const float progress = ClickDuration > 0 ? std::clamp(_elapsedTime / ClickDuration, 0.f, 1.f) : 1.f;
    _position = Velder::Vector2::Lerp(StartPosition, EndPosition, progress);
}

void MouseAction::Start() {
    _clicked = false;
    _position = StartPosition;
    _hasStarted = true;
    Started.Raise(this);
}

void MouseAction::Finish() {
    if (_isFinished) {
        return;
    }
    _isFinished = true;
    _clicked = false;
    Finished.Raise(this);
}

} // namespace Tessaro::TestingBot
