#pragma once

#include "engine/core/delegate.h"
#include "engine/scene/velder_behaviour.h"

namespace Tessaro::GUIAnimation {

class Effect;
class Step;

/// A clock in seconds.
class ITimeGetter {
public:
    virtual ~ITimeGetter() = default;
    virtual float Get() = 0;
};

/// Plays a tree of steps whose root stands beside it. Its effects are collected anew for each cycle, and advanced in
/// the order of their ends. A screen keeps each of its animations on a child of its child "Animations":
///
///     Animations:
///       children:
///         Show:
///           Animation: { _playMode: Once }
///           Group: { _stepName: Show, _endTime: 0.4 }      # the root, whose times are seconds
///           children:
///             ShowEffects:                                 # its steps, whose times are fractions of its span
///               ScaleEffect: { _target: Frame, _startValue: 0.6, _endValue: 1, _easeType: OutBack }
///               OpacityEffect: { _target: Frame, _endTime: 0.5, _startValue: 0 }
class Animation final : public Velder::VelderBehaviour {
public:
    enum class PlayMode { Once, Loop, PingPong };
    enum class State { Idle, Playing };

    static void Describe(Velder::TypeBuilder<Animation>& type);

    /// -1, 0 or 1.
    static int SortByStartTime(const Step& a, const Step& b);
    static int SortByEndTime(const Step& a, const Step& b);

    void Play();
    /// Inverts and plays, so a second call plays forwards again.
    void PlayBackwards();
    /// The targets keep their values.
    void Stop() { ChangeState(State::Idle); }
    /// Mirrors the tree in time, and swaps start and end values.
    void Invert();
    /// Stops. With `invert` it also faces forwards again and puts every target back to its start.
    void RevertToOriginal(bool invert);
    /// Shows one moment, without playing.
    void PlayAt(float time);

    bool IsPlaying() const { return _state != State::Idle; }
    bool HasFinished();
    bool IsInverted() const { return _isInverted; }
    /// Seconds since the cycle began, now and in the frame before.
    float CurrentTime() const { return _currentTime; }
    float PrevTime() const { return _prevTime; }
    float DeltaTime() const { return _currentTime - _prevTime; }
    float GetEndingTime() const;
    /// Seconds after the last effect; only for `Once`.
    float EndDelayTime() const { return _endDelayTime; }
    void SetEndDelayTime(float seconds) { _endDelayTime = seconds > 0 ? seconds : 0; }
    const std::string& AnimationName() const { return Name(); }
    void SetAnimationName(const std::string& name);

    /// The first step beside it, unless another was set.
    Velder::Ref<Step> Root();
    template <class T>
    Velder::Ref<T> SetRootAnimationItem() {
        const Velder::Ref<T> root = Entity()->template AddComponent<T>();
        _root = root;
        RefreshAndInit();
        return root;
    }
    /// Reads the tree from the scene again.
    void Refresh();
    /// Links the steps and collects the effects.
    void Init();
    void RefreshAndInit();
    /// For an effect that is being linked.
    void AddAction(const Velder::Ref<Effect>& action) { _actions.push_back(action); }
    void Copy(Animation& other);

    std::vector<Velder::Ref<Effect>> FindEffectsByName(const std::string& name);
    Velder::Ref<Effect> FindEffectByName(const std::string& name);
    template <class T>
    std::vector<Velder::Ref<T>> FindEffectsByType() {
        RefreshAndInit();
        std::vector<Velder::Ref<T>> found;
        for (const Velder::Ref<Effect>& action : _actions) {
            if (Velder::Ref<T> effect = action.template As<T>()) {
                found.push_back(effect);
            }
        }
        return found;
    }
    template <class T>
    Velder::Ref<T> FindEffectByType() {
        const std::vector<Velder::Ref<T>> found = FindEffectsByType<T>();
        return found.empty() ? nullptr : found.front();
    }

    /// Makes it a preview on that clock: it runs a single cycle, and starts neither particles nor animators.
    void SetEditorTimeGetter(Velder::Ref<ITimeGetter> clock) { _editorTimeGetter = std::move(clock); }
    bool IsPreview() const { return static_cast<bool>(_editorTimeGetter); }
    /// For editing tools alone.
    bool HideSerializedObjects() const { return _hideSerializedObjects; }
    bool EnableWarnings() const { return _enableWarnings; }

    bool PlayOnStart = false;
    PlayMode Mode = PlayMode::Once;
    bool IgnoreTimeScale = true;
    /// At the end of every cycle.
    Velder::Callback<> OnEndCallback;

private:
    void Start() override;
    void Update() override;

    float GetTime() const;
    void PrepareToPlay();
    void DoPlay();
    /// To `Playing` it begins a cycle first.
    void ChangeState(State newState);
    void PlayingState();
    void IdleState() {}
    void ResetEffects(bool actions);
    void UpdateEffects();
    void EndCycle();
    void TriggerOnEndCallback();

    Velder::Ref<Step> _root;
    std::vector<Velder::Ref<Effect>> _actions;
    Velder::Ref<ITimeGetter> _editorTimeGetter;
    State _state = State::Idle;
    float _playTime = 0;
    float _currentTime = 0;
    float _prevTime = 0;
    float _endDelayTime = 0;
    bool _hideSerializedObjects = true;
    bool _enableWarnings = false;
    bool _hasStartPlaying = false;
    bool _isInverted = false;
};

} // namespace Tessaro::GUIAnimation
