/*
 * Switches a panel on and off, with a clip where one is named, and keeps the shared count of
 * playing panels right. SetVisible chooses between a jump to the clip's last pose and a routine
 * that moves the clip forward frame by frame. A shown panel is activated before its clip, a hidden
 * one after it.
 */
#include "game/match3/goals/panel/c_panel.h"

#include "engine/animation/animation_player.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/velder_entity.h"

using namespace Velder;

void CPanel::Describe(TypeBuilder<CPanel>& type) {
    type.Field("hide", &CPanel::hide);
    type.Field("show", &CPanel::show);
    type.Field("anim", &CPanel::anim);
}

void CPanel::Awake() {
    if (!anim) {
        anim = GetComponent<AnimationPlayer>();
    }
}

void CPanel::OnEnable() {
    freez = false;
}

// A panel that goes in the middle of its clip must not leave the level waiting for it.
void CPanel::OnDisable() {
    SetIsPlaying(false);
}

void CPanel::OnDestroy() {
    SetIsPlaying(false);
}

void CPanel::SetIsPlaying(bool playing) {
    // Repeated calls change nothing, so a panel that is disabled and then destroyed lowers
    // uiAnimation once, not twice.
    if (playing == _isPlaying) {
        return;
    }
    _isPlaying = playing;
    uiAnimation += playing ? 1 : -1;
}

void CPanel::SetVisible(bool visible, bool immediate) {
    const Ref<VelderEntity> entity = Entity();
    if (!anim) {
        entity->SetActive(visible);
        return;
    }
    if (entity->IsActiveSelf() == visible) {
        return;
    }
    currentClip.clear();
    if (visible) {
        entity->SetActive(true);
        // With no show clip, activating the entity is the whole job.
        if (show.empty()) {
            return;
        }
        currentClip = show;
    } else {
        if (hide.empty()) {
            entity->SetActive(false);
            return;
        }
        currentClip = hide;
    }
    if (immediate) {
        JumpToEnd(currentClip, visible);
    } else {
        PlayClip(currentClip);
    }
}

void CPanel::JumpToEnd(const std::string& clip, bool visible) {
    if (const Ref<AnimationState> state = anim->State(clip)) {
        // The state is on and at full weight just for Sample, which puts the last pose on the
        // panel, and is then switched off again.
        state->playing = true;
        state->weight = 1;
        state->time = state->Length();
        anim->Sample();
        state->playing = false;
    }
    Entity()->SetActive(visible);
}

void CPanel::PlayClip(const std::string& clip) {
    // Refusing a second clip keeps two routines from moving the same panel.
    if (_isPlaying || !Entity()->IsActiveInHierarchy()) {
        return;
    }
    StartRoutine(PlayClipRoutine(clip));
}

// Takes the name by value, because the routine outlives the call and currentClip may change
// between its frames.
Routine CPanel::PlayClipRoutine(std::string clip) {
    const Ref<AnimationState> state = anim ? anim->State(clip) : nullptr;
    if (!state) {
        co_return;
    }
    SetIsPlaying(true);
    state->time = 0;
    while (state->time < state->Length()) {
        state->playing = true;
        state->weight = 1;
        // Unscaled time keeps the clip moving when game time is slowed, and the cap stops a long
        // frame from skipping it: with a cap of 0.1, a frame of 0.5 moves it by 0.1.
        state->time += std::min(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
        anim->Sample();
        state->playing = false;
        co_yield NextFrame{};
    }
    anim->Stop();
    SetIsPlaying(false);
    // The entity goes inactive after the count is lowered, so OnDisable then finds nothing left to
    // undo.
    if (clip == hide) {
        Entity()->SetActive(false);
    }
}

VELDER_REGISTER(CPanel);
