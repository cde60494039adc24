/*
 * Drives a tree of steps from a clock. `Play` activates the entity, links the tree, stamps the
 * start time and resets the effects; each `Update` then works out the time in the cycle, updates
 * the effects and lets `EndCycle` stop or restart. All of this shares `_actions`, which `Init`
 * rebuilds in order of ending, so `GetEndingTime` can simply look at the last one and is
 * meaningful only after `Init`.
 */
#include "framework/ui/animation/animation.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "framework/ui/animation/effects/effect.h"
#include "framework/ui/animation/steps/group.h"

#include <algorithm>
#include <ranges>

namespace Tessaro::GUIAnimation {

using namespace Velder;

void Animation::Describe(TypeBuilder<Animation>& type) {
    type.Field("_root", &Animation::_root);
    type.Field("_hideSerializedObjects", &Animation::_hideSerializedObjects);
    type.Field("_playOnStart", &Animation::PlayOnStart);
    type.Field("_playMode", &Animation::Mode);
    type.Field("_enableWarnings", &Animation::_enableWarnings);
    type.Field("_ignoreTimeScale", &Animation::IgnoreTimeScale);
    // Goes through the setter, which turns a negative delay into 0.
    type.Property("_endDelayTime", &Animation::EndDelayTime, &Animation::SetEndDelayTime);
    type.Method("Play", &Animation::Play);
    type.Method("PlayBackwards", &Animation::PlayBackwards);
    type.Method("Stop", &Animation::Stop);
}
VELDER_REGISTER(Animation);

namespace {

float EndTimeOf(const Step& step) {
    return step.GetEndTime(AnimTimeMode::Global);
}

int Compare(float a, float b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

int Animation::SortByStartTime(const Step& a, const Step& b) {
    return Compare(a.GetStartTime(AnimTimeMode::Global), b.GetStartTime(AnimTimeMode::Global));
}

int Animation::SortByEndTime(const Step& a, const Step& b) {
    return Compare(EndTimeOf(a), EndTimeOf(b));
}

Ref<Step> Animation::Root() {
    // Looked up on the same entity at first need and then kept; while there is none, each call
    // looks again.
    if (!_root) {
        _root = GetComponent<Step>();
    }
    return _root;
}

void Animation::SetAnimationName(const std::string& name) {
    Entity()->SetName(name);
    if (const Ref<Step> root = _root) {
        // A root found by `Root()` shares this entity, so this matters for one that was set to a
        // step elsewhere.
        root->Entity()->SetName(name);
    }
}

void Animation::Play() {
    PrepareToPlay();
    DoPlay();
}

void Animation::PlayBackwards() {
    PrepareToPlay();
    // Has to come before `DoPlay`, whose reset collects and sorts the effects again: mirrored
    // times change which of them ends last.
    Invert();
    DoPlay();
}

void Animation::PrepareToPlay() {
    if (!Entity()->IsActiveSelf()) {
        Entity()->SetActive(true);
    }
    Refresh();
    Init();
    // The root group is told once in the life of this component, at the first play that is not a
    // preview.
    if (IsPreview() || _hasStartPlaying) {
        return;
    }
    _hasStartPlaying = true;
    if (const Ref<Group> root = Root().As<Group>()) {
        root->OnAnimationStartPlaying();
    }
}

void Animation::DoPlay() {
    // Must be the clock that `PlayingState` subtracts this from: started at 12 and updated at
    // 12.25, the cycle stands at 0.25.
    _playTime = GetTime();
    _currentTime = 0;
    _prevTime = 0;
    ResetEffects(true);
    _state = State::Playing;
}

void Animation::Invert() {
    if (const Ref<Step> root = Root()) {
        // The flag follows the tree, so two calls cancel out.
        _isInverted = !_isInverted;
        root->Invert(false);
    }
}

void Animation::RevertToOriginal(bool invert) {
    // Turned round before the reset, so that the targets go back to the forward start values and
    // not to the mirrored ones.
    if (invert && _isInverted) {
        Invert();
    }
    ResetEffects(invert);
    ChangeState(State::Idle);
}

void Animation::PlayAt(float time) {
    // Resetting first puts effects that begin after `time` at their start values. The state is
    // left alone, so an idle animation stays idle.
    ResetEffects(true);
    _currentTime = time;
    _prevTime = 0;
    UpdateEffects();
}

bool Animation::HasFinished() {
    // Idle counts as finished, even if it has never played; a looping one is unfinished until it
    // is stopped.
    if (!Root() || _state == State::Idle) {
        return true;
    }
    if (Mode != PlayMode::Once) {
        return false;
    }
    return _currentTime >= GetEndingTime();
}

float Animation::GetEndingTime() const {
    // With effects ending at 0.2 and 0.4 and a delay of 0.1, `Once` ends at 0.5 and the other
    // modes at 0.4. Without effects the last end is 0.
    const float last = _actions.empty() ? 0 : EndTimeOf(*_actions.back());
    return Mode == PlayMode::Once ? last + _endDelayTime : last;
}

void Animation::Refresh() {
    if (const Ref<Step> root = Root()) {
        root->Refresh();
    }
}

void Animation::Init() {
    // Cleared first because linking the tree fills the list again through `AddAction`. Effects
    // with equal ends come in no fixed order.
    _actions.clear();
    if (const Ref<Step> root = Root()) {
        root->Init(this, nullptr);
        std::ranges::sort(_actions,
                          [](const Ref<Effect>& a, const Ref<Effect>& b) { return SortByEndTime(*a, *b) < 0; });
    }
}

void Animation::RefreshAndInit() {
    Refresh();
    Init();
}

void Animation::Copy(Animation& other) {
    SetAnimationName(other.AnimationName());
    PlayOnStart = other.PlayOnStart;
    Mode = other.Mode;
    const Ref<Step> root = Root();
    const Ref<Step> otherRoot = other.Root();
    if (root && otherRoot) {
        root->Copy(*otherRoot);
    }
}

std::vector<Ref<Effect>> Animation::FindEffectsByName(const std::string& name) {
    // Collected anew, so that steps added or removed since the last play are taken into account.
    // Several effects may share a name; they come in order of ending.
    RefreshAndInit();
    std::vector<Ref<Effect>> found;
    for (const Ref<Effect>& action : _actions) {
        if (action->StepName() == name) {
            found.push_back(action);
        }
    }
    return found;
}

Ref<Effect> Animation::FindEffectByName(const std::string& name) {
    const std::vector<Ref<Effect>> found = FindEffectsByName(name);
    return found.empty() ? nullptr : found.front();
}

void Animation::Start() {
    if (PlayOnStart) {
        Play();
    }
}

void Animation::ChangeState(State newState) {
    if (newState == State::Playing) {
        // Begins the cycle without `PrepareToPlay`, so a repeat neither activates the entity nor
        // tells the root group again.
        DoPlay();
    }
    _state = newState;
}

void Animation::Update() {
    if (_state == State::Playing) {
        PlayingState();
    } else {
        IdleState();
    }
}

void Animation::PlayingState() {
    _currentTime = GetTime() - _playTime;
    UpdateEffects();
    // Catches up only after the effects have run, so that `DeltaTime()` gives them the length of
    // this frame.
    _prevTime = _currentTime;
    EndCycle();
}

float Animation::GetTime() const {
    if (_editorTimeGetter) {
        return _editorTimeGetter->Get();
    }
    return IgnoreTimeScale ? Time::UnscaledNow() : Time::Now();
}

void Animation::ResetEffects(bool actions) {
    Refresh();
    Init();
    if (actions) {
        // Backwards, so that of several effects on one property the earliest to end shows its start value.
        const std::vector<Ref<Effect>> effects = _actions;
        for (const Ref<Effect>& effect : std::views::reverse(effects)) {
            effect->OnReset();
        }
    }
}

void Animation::UpdateEffects() {
    // An effect may call code that plays or stops this animation, which collects the list anew.
    const std::vector<Ref<Effect>> effects = _actions;
    for (const Ref<Effect>& effect : effects) {
        effect->OnUpdate();
    }
}

void Animation::EndCycle() {
    // The effects have already been updated with a time at or past the end. The surplus is not
    // carried over: with an end at 0.5 and frames at 0.48 and 0.51, the cycle ends at 0.51 and the
    // next one begins at 0.
    if (!Root() || _currentTime < GetEndingTime()) {
        return;
    }
    if (IsPreview()) {
        ChangeState(State::Idle);
    } else if (Mode == PlayMode::PingPong) {
        // Mirrored before the restart, whose reset then puts the targets at the values they have
        // just reached instead of making them jump back.
        Invert();
        ChangeState(State::Playing);
    } else if (Mode == PlayMode::Loop) {
        ChangeState(State::Playing);
    } else {
        ChangeState(State::Idle);
    }
    // Comes last, so that a callback which plays this animation again is not undone by the change
    // to `Idle`. When looping, the next cycle has already begun.
    TriggerOnEndCallback();
}

void Animation::TriggerOnEndCallback() {
    if (OnEndCallback) {
        OnEndCallback();
    }
}

} // namespace Tessaro::GUIAnimation
