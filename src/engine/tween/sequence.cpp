/*
 * Plays other tweens by setting their time from its own. Adding a tween files it by start time and
 * lengthens the sequence; each `Apply` then takes back the steps that are ahead of the clock and
 * moves the unfinished ones forward.
 */
#include "engine/tween/sequence.h"

#include "engine/core/maths/maths.h"
#include "engine/tween/tweens.h"

#include <algorithm>

namespace Velder {

Sequence::Sequence() : Tween(0) {
    // The progress is used as a clock, so any other ease would bend the time of every step.
    _ease = Ease::Linear;
}

Ref<Sequence> Sequence::Append(const Ref<Tween>& tween) {
    _lastAppended = _duration;
    return Insert(_duration, tween);
}

Ref<Sequence> Sequence::Join(const Ref<Tween>& tween) {
    return Insert(_lastAppended, tween);
}

Ref<Sequence> Sequence::Insert(float time, const Ref<Tween>& tween) {
    if (tween->_loops == Forever) {
        throw ArgumentException("A sequence cannot hold a tween that loops forever");
    }
    tween->_inSequence = true;
    // A finished step must stay alive to be taken back or restarted when the sequence loops or
    // rewinds.
    tween->_autoKill = false;
    _duration = std::max(_duration, time + tween->TotalDuration());
    // Steps with the same start keep the order in which they were added.
    _steps.insert(std::ranges::upper_bound(_steps, time, {}, &Step::start), {time, tween});
    return this;
}

Ref<Sequence> Sequence::AppendInterval(float seconds) {
    _lastAppended = _duration;
    _duration += std::max(seconds, 0.f);
    return this;
}

Ref<Sequence> Sequence::AppendCallback(Callback<> callback) {
    return Append(Tweens::DelayedCall(0, std::move(callback)));
}

void Sequence::Apply(float progress) {
    const float time = progress * _duration;
    // Latest first, so where two steps change the same value the earlier one has the last word.
    // `Show` leaves out the steps' own callbacks.
    for (std::size_t i = _steps.size(); i-- > 0;) {
        const auto [start, tween] = _steps[i];
        if (tween->IsAlive() && tween->_begun && tween->_time > std::max(time - start, 0.f)) {
            tween->_time = std::max(time - start, 0.f);
            tween->_complete = tween->_complete && tween->_time >= tween->TotalDuration();
            tween->Show(tween->_complete ? Maths::Infinity : std::max(tween->_time - tween->_delay, 0.f));
        }
    }
    // Going back to the start must not begin the steps that start at 0.
    if (progress <= 0) {
        return;
    }
    // A step's callback may kill the sequence, so that is checked before each one.
    for (std::size_t i = 0; i < _steps.size() && IsAlive(); ++i) {
        if (const auto [start, tween] = _steps[i]; tween->IsAlive() && !tween->_complete) {
            tween->Seek(time - start);
        }
    }
}

void Sequence::OnBackAtStart() {
    for (std::size_t i = _steps.size(); i-- > 0;) {
        _steps[i].tween->Restart();
    }
}

} // namespace Velder
