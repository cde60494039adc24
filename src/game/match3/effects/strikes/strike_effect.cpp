/*
 * Runs the whole life of a flight as one routine: take off, move every frame until arrival, notify
 * the listeners, release gravity, and wait for the death routine and the clip. Subclasses supply
 * the path through GetNewPosition, while Fly decides when the target is reached. The list of
 * gravity lockers is shared with the board, so an entry added at the start has to leave it on
 * landing or in OnKill.
 */
#include "game/match3/effects/strikes/strike_effect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/screen_space.h"

#include <algorithm>

namespace {

/// Flights happen in the board's plane, whatever depth they are drawn at.
bool SameCell(Velder::Vector3 a, Velder::Vector3 b) {
    return Velder::Vector2{a.x, a.y} == Velder::Vector2{b.x, b.y};
}

} // namespace

void StrikeEffect::Describe(Velder::TypeBuilder<StrikeEffect>& type) {
    type.Field("deathDistance", &StrikeEffect::deathDistance);
    type.Field("gravityLocker", &StrikeEffect::gravityLocker);
}
VELDER_REGISTER(StrikeEffect);

void StrikeEffect::OnKill() {
    // A flight cut short, when the board goes, must not keep gravity held in the next level.
    std::erase(ISlotContent::gravityLockers, Velder::Ref<ILiveContent>(this));
    IEffect::OnKill();
}

void StrikeEffect::Launch() {
    StartRoutine(Logic());
}

std::vector<std::string> StrikeEffect::GetSoundNames() const {
    return {"OnAwake", "OnDeath"};
}

std::vector<std::string> StrikeEffect::GetAnimationNames() const {
    return {"OnAwake", "OnDeath"};
}

Velder::Routine StrikeEffect::Death() {
    co_return;
}

bool StrikeEffect::LocksGravity() const {
    if (gravityLocker) {
        return true;
    }
    // Out of moves, with the target not yet reached, a flight may still change the outcome, so it
    // holds gravity even without gravityLocker. Collection icons are exempt.
    const Velder::Ref<SessionInfo>& session = SessionInfo::current;
    return session && session->OutOfLimit() && !dynamic_cast<const CollectionEffect*>(this) && session->rule &&
           !session->rule->TargetIsReached();
}

void StrikeEffect::TakeOff() {
    PlaySound("OnAwake");
    PlayClip("OnAwake");
    for (const Velder::Ref<Velder::Transform>& child : GetTransform()->Children()) {
        if (child->Name() == "OnAwake") {
            // The start effect moves to the parent with its world place kept, so it stays behind
            // at the launch point. The loop has to stop here, as the list of children it walks has
            // just changed.
            child->SetParent(GetTransform()->Parent(), true);
            child->Entity()->SetActive(true);
            break;
        }
    }
    startPosition = GetTransform()->Position();
}

bool StrikeEffect::Fly() {
    const Velder::Ref<Velder::Transform>& transform = GetTransform();
    // Once the target is gone, the flight goes on to the last position computed for it; a flight
    // aimed at a fixed position uses that throughout.
    if (target) {
        // A goal counter or a widget of the HUD is aimed at where it shows over the board.
        targetPosition = ScreenSpace::Carry(target->Position(), ScreenSpace::CameraOf(target),
                                            ScreenSpace::CameraOf(transform), transform->Position().z);
    }
    transform->SetPosition(GetNewPosition(targetPosition));
    if (SameCell(transform->Position(), targetPosition)) {
        return true;
    }
    // The flag keeps the clip from starting again on each later frame within deathDistance.
    if (!_deathAnimPlayed && (transform->Position() - targetPosition).Magnitude() < deathDistance) {
        PlayClip("OnDeath");
        _deathAnimPlayed = true;
    }
    transform->SetPosition(transform->Position() + Velder::Vector3::Up * Velder::Time::DeltaTime());
    Ondrel::GameCore::Utils::SetLocalDepth(transform, -2);
    return false;
}

void StrikeEffect::PlayDeathClipOnce() {
    // A fast flight can land without a frame inside deathDistance, and then the clip has not
    // started yet.
    if (!_deathAnimPlayed) {
        PlayClip("OnDeath");
        _deathAnimPlayed = true;
    }
}

Velder::Routine StrikeEffect::Logic() {
    // The answer is kept for the whole flight, because the session may give another one by the
    // time of landing.
    const bool locks = LocksGravity();
    const Velder::Ref<ILiveContent> self = this;
    if (locks) {
        ISlotContent::gravityLockers.push_back(self);
    }
    TakeOff();
    while (!Fly()) {
        co_yield Velder::NextFrame{};
    }
    PlaySound("OnDeath");
    PlayDeathClipOnce();
    onReach.Raise();
    // Gravity stays held while this runs, so pieces do not fall before the arrival has had its
    // full effect.
    if (onReachCoroutine) {
        co_yield onReachCoroutine;
    }
    if (locks) {
        // The entry may already have been removed, so it is looked up before erasing.
        if (const auto found = std::ranges::find(ISlotContent::gravityLockers, self);
            found != ISlotContent::gravityLockers.end()) {
            ISlotContent::gravityLockers.erase(found);
        }
    }
    co_yield Death();
    while (animator && animator->IsPlaying()) {
        co_yield Velder::NextFrame{};
    }
    // Set last, so that IsComplete stays false until the death routine and the animation are over.
    _isComplete = true;
}
