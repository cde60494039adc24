#pragma once

#include "engine/core/delegate.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace Velder {

enum class LoopType { Restart, Yoyo };

/// A change that plays over time; `Tweens` starts one. It takes its start value on its first update after its delay,
/// and ends quietly with its target. Nobody needs to hold it.
///
///     Tweens::Scale(icon, Vector3::One, 0.3f)->SetEase(Ease::OutBack)->OnComplete({this, &Popup::OnShown});
class Tween : public Object {
public:
    static constexpr int Forever = -1;

    Ref<Tween> SetDelay(float seconds);
    /// Takes an `Ease`, a curve, or `{curve, easeForAnEmptyCurve}`.
    Ref<Tween> SetEase(EaseFunction ease);
    /// The number of passes in all, or `Forever`.
    Ref<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
    Ref<Tween> SetUnscaledTime(bool unscaled = true);
    /// The end value is added to the start value.
    Ref<Tween> SetRelative(bool relative = true);
    /// Values are rounded to whole numbers.
    Ref<Tween> SetSnapping(bool snapping = true);
    /// False keeps a completed tween, so that it can be rewound and played again.
    Ref<Tween> SetAutoKill(bool autoKill);
    /// What the tween ends with, and what `Tweens::KillAllOf` finds it by.
    Ref<Tween> SetTarget(const Weak<Object>& target);
    Ref<Tween> OnStart(Callback<> callback);
    Ref<Tween> OnUpdate(Callback<> callback);
    Ref<Tween> OnComplete(Callback<> callback);

    const Weak<Object>& Target() const { return _target; }
    /// Of one pass.
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    /// The delay and all passes; infinite when it loops forever.
    float TotalDuration() const;
    bool IsAlive() const { return !_killed && (!_hasTarget || _target); }
    bool IsPlaying() const { return IsAlive() && !_paused && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsInSequence() const { return _inSequence; }

    void Play() { _paused = false; }
    void Pause() { _paused = true; }
    /// Puts the start value back and pauses. The delay will run again.
    void Rewind();
    void Restart();
    /// Jumps to the end and calls back. It does nothing to one that loops forever.
    void Complete();
    /// Leaves the value where it is, without calling back, unless `complete` is set.
    void Kill(bool complete = false);

    /// For the runner: moves on by one frame.
    void Advance(float scaledStep, float unscaledStep);

protected:
    explicit Tween(float duration) : _duration(duration > 0 ? duration : 0) {}

    /// Takes the start value.
    virtual void Begin() {}
    /// `progress` is eased, so it may leave 0..1.
    virtual void Apply(float progress) = 0;
    /// Before the first update of each further pass of `LoopType::Restart`, and after a rewind.
    virtual void OnBackAtStart() {}

    bool IsRelative() const { return _relative; }
    bool Snaps() const { return _snapping; }

private:
    friend class Sequence;

    /// `time` counts from before the delay.
    void Seek(float time);
    void Show(float played);

    float _duration;
    float _delay = 0;
    float _time = 0;
    int _loops = 1;
    int _pass = 0;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _relative = false;
    bool _snapping = false;
    bool _autoKill = true;
    bool _hasTarget = false;
    bool _begun = false;
    bool _paused = false;
    bool _complete = false;
    bool _killed = false;
    bool _inSequence = false;
    Weak<Object> _target;
    EaseFunction _ease;
    Callback<> _onUpdate;
    Callback<> _onStart;
    Callback<> _onComplete;
};

} // namespace Velder
