/*
 * Turns passing time into eased progress for the subclass's `Apply`. `Advance` and `Complete` both
 * go through `Seek`, which waits out the delay, begins the tween once, decides whether it ends and
 * calls back. `Show` works out the pass and the progress within it, and calls no callback of this
 * tween, so a sequence can use it to move a step back quietly.
 */
#include "engine/tween/tween.h"

#include "engine/core/maths/maths.h"

#include <algorithm>

namespace Velder {
namespace {

/// Sixty steps of a sixtieth must end a tween of one second.
constexpr float TimeTolerance = 1e-5f;

} // namespace

Ref<Tween> Tween::SetDelay(float seconds) {
    _delay = std::max(seconds, 0.f);
    return this;
}

Ref<Tween> Tween::SetEase(EaseFunction ease) {
    _ease = std::move(ease);
    return this;
}

Ref<Tween> Tween::SetLoops(int loops, LoopType type) {
    // Zero counts as one pass, any negative number as `Forever`.
    _loops = loops < 0 ? Forever : std::max(loops, 1);
    _loopType = type;
    return this;
}

Ref<Tween> Tween::SetUnscaledTime(bool unscaled) {
    _unscaled = unscaled;
    return this;
}

Ref<Tween> Tween::SetRelative(bool relative) {
    _relative = relative;
    return this;
}

Ref<Tween> Tween::SetSnapping(bool snapping) {
    _snapping = snapping;
    return this;
}

Ref<Tween> Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return this;
}

Ref<Tween> Tween::SetTarget(const Weak<Object>& target) {
    _target = target;
    _hasTarget = true;
    return this;
}

Ref<Tween> Tween::OnStart(Callback<> callback) {
    _onStart = std::move(callback);
    return this;
}

Ref<Tween> Tween::OnUpdate(Callback<> callback) {
    _onUpdate = std::move(callback);
    return this;
}

Ref<Tween> Tween::OnComplete(Callback<> callback) {
    _onComplete = std::move(callback);
    return this;
}

float Tween::TotalDuration() const {
    // The delay runs once, not per pass: a delay of 1 and three passes of 2 make 7.
    return _loops == Forever ? Maths::Infinity : _delay + _duration * _loops;
}

void Tween::Rewind() {
    if (!IsAlive()) {
        return;
    }
    // Before it has begun there is no start value to put back. `_begun` stays set afterwards, so a
    // replay keeps the first start value and does not call `_onStart` again.
    if (_begun) {
        OnBackAtStart();
        Apply(_ease.Evaluate(0));
    }
    _time = 0;
    _pass = 0;
    _complete = false;
    _paused = true;
}

void Tween::Restart() {
    Rewind();
    Play();
}

void Tween::Complete() {
    if (IsAlive() && !_complete && _loops != Forever) {
        // A callback may drop the last other reference while `Seek` is still using this object.
        const Ref<Tween> keep = this;
        Seek(TotalDuration());
    }
}

void Tween::Kill(bool complete) {
    if (complete) {
        Complete();
    }
    // Set last, because `Complete` does nothing to a tween that is already killed.
    _killed = true;
}

void Tween::Advance(float scaledStep, float unscaledStep) {
    if (!_paused && !_complete) {
        Seek(_time + (_unscaled ? unscaledStep : scaledStep));
    }
}

void Tween::Seek(float time) {
    _time = time;
    if (time < _delay - TimeTolerance) {
        return;
    }
    if (!_begun) {
        _begun = true;
        _onStart();
        // The callback may have killed the tween or its target, which `Begin` would then read.
        if (!IsAlive()) {
            return;
        }
        Begin();
    }

    // It counts as complete already, so that whatever it calls on the way cannot complete it a second time.
    const bool ends = time >= TotalDuration() - TimeTolerance;
    _complete = ends;
    Show(ends ? Maths::Infinity : std::max(time - _delay, 0.f));
    _onUpdate();
    // A callback may have rewound or killed the tween by now, and then it has not completed.
    // `_killed` is set before `_onComplete`, so with auto-kill a restart from there has no effect.
    if (ends && _complete && !_killed) {
        _killed = _autoKill;
        _onComplete();
    }
}

void Tween::Show(float played) {
    int pass = std::max(_loops - 1, 0);
    float progress = 1;
    // With a duration of 2, 5 seconds played are 2.5 passes: pass 2 at progress 0.5. An infinite
    // time or no duration keeps the last pass at its end.
    if (played != Maths::Infinity && _duration > 0) {
        const float passes = played / _duration;
        pass = _loops == 1 ? 0 : Maths::ToInt(passes);
        progress = passes - pass;
    }
    if (pass != _pass) {
        const bool wentBackward = _loopType == LoopType::Yoyo && _pass % 2 == 1;
        _pass = pass;
        // A frame seldom lands exactly on the end of a pass, so the pass being left is first shown
        // at its end, which is 0 for a backward one.
        Apply(_ease.Evaluate(wentBackward ? 0 : 1));
        if (_loopType == LoopType::Restart) {
            OnBackAtStart();
        }
    }
    // Reversed before easing, so the way back retraces the same curve: 0.25 into a backward pass
    // shows the ease at 0.75.
    Apply(_ease.Evaluate(_loopType == LoopType::Yoyo && pass % 2 == 1 ? 1 - progress : progress));
}

} // namespace Velder
