/*
 * Plays named clips on an entity by keeping a state for each clip and moving the playing ones once
 * a frame. Play and CrossFade set states going and start the clock; Animate then moves times and
 * weights, shows them through Sample, halts what has ended and last sends the clips' calls. The
 * states are made from the clips at the first lookup by name, so code that walks the state map
 * directly finds it empty before that.
 */
#include "engine/animation/animation_player.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/phase_list.h"

#include <algorithm>

namespace Velder {
namespace {

void Halt(AnimationState& state) {
    state.playing = false;
    state.time = 0;
    state.weight = 0;
    state.fadeRate = 0;
}

// Only a clip that plays once can play out: backwards at 0, forwards just short of its length.
// With a length of 2, a time of 1.999995 counts as the end, so rounding cannot cost an extra
// frame.
bool HasPlayedOut(const AnimationState& state) {
    constexpr float tolerance = 1e-5f;
    return state.wrap == WrapMode::Once &&
           (state.speed < 0 ? state.time <= 0 : state.time >= state.Length() - tolerance);
}

Ref<AnimationState> NewState(const Ref<AnimationClip>& clip) {
    const Ref<AnimationState> state = Make<AnimationState>();
    state->clip = clip;
    state->wrap = clip->Wrap();
    return state;
}

} // namespace

void AnimationPlayer::Describe(TypeBuilder<AnimationPlayer>& type) {
    type.Field("clip", &AnimationPlayer::_clip);
    type.Field("clips", &AnimationPlayer::_clips);
    type.Field("autoPlay", &AnimationPlayer::autoPlay);
    type.Field("unscaledTime", &AnimationPlayer::unscaledTime);
    type.Method("Play", static_cast<bool (AnimationPlayer::*)(const std::string&)>(&AnimationPlayer::Play));
}
VELDER_REGISTER(AnimationPlayer);

void AnimationPlayer::SetDefaultClip(const Ref<AnimationClip>& clip) {
    _clip = clip;
    // A clip already listed under another name is found by that name, and so is not added a second
    // time under its own.
    if (clip && !State(DefaultClipName())) {
        AddClip(clip, clip->Name());
    }
}

std::string AnimationPlayer::DefaultClipName() const {
    for (const auto& [name, clip] : _clips) {
        if (clip && clip == _clip) {
            return name;
        }
    }
    return _clip ? _clip->Name() : std::string();
}

void AnimationPlayer::AddClip(const Ref<AnimationClip>& clip, const std::string& name) {
    // The same clip under the same name keeps its state and goes on playing; another clip gets a
    // fresh, halted one. The lookup also fills the state map first: a single state set into an
    // empty map would keep States from ever adding the rest.
    if (clip && GetClip(name) != clip) {
        _clips.Set(name, clip);
        _states.Set(name, NewState(clip));
    }
}

Ref<AnimationClip> AnimationPlayer::GetClip(const std::string& name) const {
    const Ref<AnimationState> state = State(name);
    return state ? state->clip : nullptr;
}

Ref<AnimationState> AnimationPlayer::State(const std::string& name) const {
    return States().GetOr(name);
}

const OrderedMap<std::string, Ref<AnimationState>>& AnimationPlayer::States() const {
    if (_states.empty()) {
        for (const auto& [name, clip] : _clips) {
            if (clip) {
                _states.Set(name, NewState(clip));
            }
        }
        if (_clip) {
            // A default clip that is also in the list has the same name there, so this replaces
            // its state rather than adding a second.
            _states.Set(DefaultClipName(), NewState(_clip));
        }
    }
    return _states;
}

bool AnimationPlayer::Play(const std::string& name) {
    const Ref<AnimationState> state = State(name);
    if (!state) {
        return false;
    }
    for (const auto& [otherName, other] : _states) {
        if (other != state && other->playing) {
            Halt(*other);
        }
    }
    // The time is left alone: a clip that already plays goes on, and one that was halted starts
    // from 0, where Halt put it.
    state->playing = true;
    state->weight = 1;
    state->fadeRate = 0;
    _clockRuns = true;
    return true;
}

bool AnimationPlayer::Play() {
    return Play(DefaultClipName());
}

void AnimationPlayer::CrossFade(const std::string& name, float seconds) {
    const Ref<AnimationState> state = State(name);
    if (!state || seconds <= 0) {
        Play(name);
        return;
    }
    for (const auto& [otherName, other] : _states) {
        // Over 0.5 seconds the rates are 2 and -2 a second. Weights start from where they stand,
        // so a clip already at 0.5 is fully in after a quarter of a second.
        other->fadeRate = (other == state ? 1 : -1) / seconds;
    }
    state->playing = true;
    _clockRuns = true;
}

void AnimationPlayer::Stop(const std::string& name) {
    if (const Ref<AnimationState> state = State(name)) {
        Halt(*state);
    }
}

void AnimationPlayer::Stop() {
    for (const auto& [name, state] : _states) {
        Halt(*state);
    }
}

void AnimationPlayer::Rewind(const std::string& name) {
    if (const Ref<AnimationState> state = State(name)) {
        state->time = 0;
    }
}

void AnimationPlayer::Rewind() {
    for (const auto& [name, state] : _states) {
        state->time = 0;
    }
}

bool AnimationPlayer::IsPlaying(const std::string& name) const {
    const Ref<AnimationState> state = State(name);
    return state && state->playing;
}

bool AnimationPlayer::IsPlaying() const {
    return std::ranges::any_of(_states, [](const auto& entry) { return entry.second->playing; });
}

void AnimationPlayer::Sample() {
    for (const auto& [name, state] : _states) {
        if (state->playing) {
            // A forward clip that has run past its end is shown at its length, not beyond it.
            const float time = HasPlayedOut(*state) && state->speed >= 0 ? state->Length() : state->time;
            _pose.Add(*Entity(), state->clip, state->clip->WrapTime(time, state->wrap), state->weight);
        }
    }
    _pose.Apply();
}

void AnimationPlayer::Animate() {
    _clockRuns = _clockRuns && IsPlaying();
    if (!_clockRuns) {
        return;
    }
    // Keeps the stretch of time a clip has just covered, since Halt resets the state's time before
    // the calls are sent. Being a local copy, it also lets a call play or stop clips without
    // disturbing the loop.
    struct Passage {
        Ref<AnimationState> state;
        float from;
        float to;
    };
    std::vector<Passage> passages;
    const float step = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    for (const auto& [name, state] : _states) {
        if (state->playing) {
            const float from = state->time;
            state->time += step * state->speed;
            state->weight = Maths::Clamp01(state->weight + step * state->fadeRate);
            // A clip may end slightly before its length, within the tolerance; the infinite end
            // still covers a call placed at the very end.
            passages.push_back(
                {state, from, HasPlayedOut(*state) && state->speed >= 0 ? Maths::Infinity : state->time});
        }
    }
    Sample();

    // Clips end before their calls are sent, so that a call can play the same clip anew.
    for (const auto& [state, from, to] : passages) {
        // Clamping makes a faded weight exactly 0. The negative rate tells a clip that has faded
        // out from one that is still at 0 because it is about to fade in.
        if (HasPlayedOut(*state) || (state->weight == 0 && state->fadeRate < 0)) {
            Halt(*state);
        }
    }
    for (const auto& [state, from, to] : passages) {
        state->clip->SendCalls(*Entity(), from, to, state->wrap);
    }
}

void AnimationPlayer::OnEnable() {
    PhaseList<AnimationPlayer, FramePhase::Animate, &AnimationPlayer::Animate>::Add(*this);
    // Plays once for each activation: enabling the player again does not restart the clip, as only
    // OnDeactivated clears the flag. A clip that code has already started is left to play.
    if (autoPlay && !std::exchange(_autoPlayed, true) && !IsPlaying()) {
        Play();
    }
}

void AnimationPlayer::OnDeactivated() {
    _autoPlayed = false;
    Stop();
}

} // namespace Velder
