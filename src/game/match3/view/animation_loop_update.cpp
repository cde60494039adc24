/*
 * Once Init has armed it, Update adds up frame time and fires the callback when maxTime is
 * reached, at most once a frame.
 */
#include "game/match3/view/animation_loop_update.h"

#include "engine/core/time.h"

using namespace Velder;

void AnimationLoopUpdate::Init(Delegate<void()> callback, int maxIterations, float maxTime) {
    _callback = std::move(callback);
    _maxIterations = maxIterations;
    _maxTime = maxTime;
    _deltaTime = 0;
    _currentIterations = 0;
    _init = true;
}

void AnimationLoopUpdate::Update() {
    if (!_init) {
        return;
    }
    _deltaTime += Time::DeltaTime();
    if (_deltaTime < _maxTime) {
        return;
    }
    // The overshoot is dropped, so a long frame does not shorten the next interval.
    _deltaTime = 0;
    ++_currentIterations;
    if (_callback) {
        _callback();
    }
    // The count is at least 1 here, so a maxIterations of 0 does not match and the calls go on.
    if (_currentIterations == _maxIterations) {
        _init = false;
        Destroy(this);
    }
}
