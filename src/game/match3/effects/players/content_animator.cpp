/*
 * Plays, stops and waits for animation clips by logical name. PutAnimations builds the map from
 * logical names to the player's names on waking, and Resolve reads it for the methods that take a
 * logical name. Play records the logical name in current_clip, which Update uses to find the state
 * to move forward while time is frozen. Complete and CompleteAndPlay leave their work to routines
 * that run over several frames.
 */
#include "game/match3/effects/players/content_animator.h"

#include "engine/animation/animation_player.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

#include "game/match3/board/contents/capabilities.h"

void ContentAnimator::Describe(Velder::TypeBuilder<ContentAnimator>& type) {
    type.Field("clips", &ContentAnimator::clips);
    type.Field("ignoreTimeScale", &ContentAnimator::ignoreTimeScale);
}
VELDER_REGISTER(ContentAnimator);

void ContentAnimator::OnAdded() {
    _anim = GetComponent<Velder::AnimationPlayer>();
}

void ContentAnimator::Awake() {
    // OnAdded may have found the player already; the search is repeated only when it has not.
    if (!_anim) {
        _anim = GetComponent<Velder::AnimationPlayer>();
    }
    PutAnimations();
}

// Builds the map anew, so names no longer in `clips` drop out of it; clips handed over earlier are
// not taken back from the player. A clip called "ChipIdle" under the logical name "Idle" is mapped
// Idle to ChipIdle, and one without a name is mapped Idle to Idle. Empty entries are skipped in
// both loops, so At finds each name that it is asked for.
void ContentAnimator::PutAnimations() {
    _clips = {};
    for (const auto& [name, clip] : clips) {
        if (clip) {
            // A clip written in place has no name of its own; it goes by its logical one.
            _clips.Set(name, clip->Name().empty() ? name : clip->Name());
        }
    }
    if (!_anim) {
        return;
    }
    for (const auto& [name, clip] : clips) {
        if (clip) {
            _anim->AddClip(clip, _clips.At(name));
        }
    }
}

// An unmapped name passes through unchanged, so a clip that the player got elsewhere can be
// reached by its own name.
std::string ContentAnimator::Resolve(const std::string& clip_name) const {
    const std::string* assetName = _clips.Find(clip_name);
    return assetName ? *assetName : clip_name;
}

void ContentAnimator::Play(const std::string& clip_name) {
    if (!_anim) {
        return;
    }
    const std::string resolved = Resolve(clip_name);
    // An unknown clip changes nothing: the running clip goes on and current_clip keeps its value.
    if (!_anim->GetClip(resolved)) {
        return;
    }
    current_clip = clip_name;
    _anim->Play(resolved);
}

Velder::WaitUntil ContentAnimator::PlayAndWait(const std::string& clip_name) {
    Play(clip_name);
    const Velder::Ref<ContentAnimator> self = this;
    // The wait also ends when this component is gone, so the waiting routine does not hang. If
    // Play found no clip, the first test already ends it.
    return Velder::WaitUntil([self, clip_name] { return !self || !self->IsPlaying(clip_name); });
}

void ContentAnimator::Stop(const std::string& clip_name) {
    if (_anim) {
        const std::string resolved = Resolve(clip_name);
        if (_anim->GetClip(resolved)) {
            _anim->Stop(resolved);
        }
    }
    current_clip.clear();
}

bool ContentAnimator::IsPlaying(const std::string& clip_name) const {
    if (!_anim) {
        return false;
    }
    const std::string resolved = Resolve(clip_name);
    return _anim->GetClip(resolved) && _anim->IsPlaying(resolved);
}

bool ContentAnimator::IsPlaying() const {
    return _anim && _anim->IsPlaying();
}

void ContentAnimator::Complete(const std::string& clip_name) {
    StartRoutine(FinishCycle(clip_name));
}

void ContentAnimator::CompleteAndPlay(const std::string& clip_name) {
    StartRoutine(PlayWhenIdle(clip_name));
}

void ContentAnimator::Update() {
    // Steps in only at a time scale of exactly zero. At 0.5 it returns and leaves the clip to the
    // player, as adding time here too would advance it twice.
    if (!ignoreTimeScale || Velder::Time::TimeScale() != 0 || !IsPlaying()) {
        return;
    }
    if (const Velder::Ref<Velder::AnimationState> state = _anim->State(Resolve(current_clip))) {
        state->time += Velder::Time::UnscaledDeltaTime();
    }
}

// The name is taken by value because the routine lives on after the caller's string may be gone.
Velder::Routine ContentAnimator::FinishCycle(std::string clip_name) {
    const Velder::Ref<Velder::AnimationState> state = _anim ? _anim->State(Resolve(clip_name)) : nullptr;
    if (!state) {
        current_clip.clear();
        co_return;
    }
    // Waits until the time is at most a tenth of a second into a cycle. With a length of 2 and a
    // time of 3.5 the remainder is 1.5, so it waits until the time passes 4. A clip of zero length
    // is not waited for.
    while (state->Length() > 0 && std::fmod(state->time, state->Length()) > 0.1f) {
        co_yield Velder::NextFrame{};
    }
    // Rewinds and lets one frame pass before the stop, so that the object can come to rest in the
    // clip's first pose.
    state->time = 0;
    co_yield Velder::NextFrame{};
    _anim->Stop(Resolve(clip_name));
    current_clip.clear();
}

Velder::Routine ContentAnimator::PlayWhenIdle(std::string clip_name) {
    // Waits for any clip, not for a certain one; if another caller starts a clip in the meantime,
    // the wait goes on.
    while (IsPlaying()) {
        co_yield Velder::NextFrame{};
    }
    if (_anim && _anim->GetClip(clip_name)) {
        current_clip = clip_name;
        _anim->Play(clip_name);
    }
}

std::vector<std::string> ContentAnimator::GetClipNames() const {
    std::vector<std::string> names;
    for (Velder::Component* component : Entity()->Components()) {
        if (const auto* animated = dynamic_cast<const IAnimated*>(component)) {
            for (std::string& name : animated->GetAnimationNames()) {
                names.push_back(std::move(name));
            }
        }
    }
    // The sort must come first, since std::unique drops only equal neighbours.
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
