/*
 * Drives one dialogue portrait: which pose picture is visible, on which side it stands, and
 * whether it looks like the speaker or a listener. Awake collects the animator and the poses that
 * the other methods work on, then hides those poses. SetPose also hides the thinking bubble, so
 * SetThinkingBubble has to come after it for the same line. Show and Hide wrap the entity's
 * activation around its clips.
 */
#include "game/meta/cutscenes/dialogue/dialogue_character.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/sprite.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/dependency/services.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/hub/player_manager.h"

using namespace Velder;

namespace {

// The position is written as a whole vector, so y and z are read back to keep them as they were.
void SetLocalX(Transform& transform, float x) {
    transform.SetLocalPosition({x, transform.LocalPosition().y, transform.LocalPosition().z});
}

} // namespace

void DialogueCharacterPose::Describe(TypeBuilder<DialogueCharacterPose>& type) {
    type.Field("poseSprite", &DialogueCharacterPose::poseSprite);
}
VELDER_REGISTER(DialogueCharacterPose);

void DialogueCharacter::Describe(TypeBuilder<DialogueCharacter>& type) {
    type.Field("pivot", &DialogueCharacter::_pivot);
    type.Field("thinkingBubbleObj", &DialogueCharacter::_thinkingBubbleObj);
    type.Field("missionIcon", &DialogueCharacter::_missionIcon);
    type.Field("characterName", &DialogueCharacter::characterName);
    type.Field("characterKeyName", &DialogueCharacter::characterKeyName);
    type.Field("grayMaterial", &DialogueCharacter::_grayMaterial);
    type.Field("normalMaterial", &DialogueCharacter::_normalMaterial);
    type.Field("bubble3dOffset", &DialogueCharacter::bubble3dOffset);
}
VELDER_REGISTER(DialogueCharacter);

void DialogueCharacter::Awake() {
    // The poses must be found first: OnDisable walks that list, and with an empty one no pose
    // would be hidden.
    FindPoses();
    OnDisable();
}

void DialogueCharacter::FindPoses() {
    _animator = GetComponent<ContentAnimator>();
    _poses = GetComponentsInChildren<DialogueCharacterPose>(true);
}

std::vector<std::string> DialogueCharacter::GetAnimationNames() const {
    return {"Show", "Hide"};
}

void DialogueCharacter::OnDisable() {
    _thinkingBubbleObj->SetActive(false);
    for (const Ref<DialogueCharacterPose>& pose : _poses) {
        pose->Entity()->SetActive(false);
    }
}

void DialogueCharacter::SetPose(Corner corner, const std::string& pose, bool mirrorImage) {
    SetCharacterCorner(corner);
    _thinkingBubbleObj->SetActive(false);
    // Cleared before the search, so a name that matches nothing leaves no stale pose behind; all
    // pictures are then hidden.
    currentPose = nullptr;
    for (const Ref<DialogueCharacterPose>& candidate : _poses) {
        const bool shown = candidate->Name() == pose;
        if (shown) {
            currentPose = candidate;
        }
        candidate->Entity()->SetActive(shown);
        // The scale is set on hidden poses too and in both directions, so an earlier mirroring
        // never lingers.
        candidate->poseSprite->GetTransform()->SetLocalScale({mirrorImage ? -1.f : 1.f, 1, 1});
    }
    Tessaro::Dependency::Services::Resolve<PlayerManager>()->AudioManager->PlaySound("ui_dlg_start");
}

void DialogueCharacter::SetCharacterCorner(Corner corner) {
    // Offsets are written for the left side and negated for the right: RightCenter gives -1, so
    // the pivot goes to x = -200 and the bubble to -2.5, flipped to face the other way.
    const float side = IsOnTheRight(corner) ? -1 : 1;
    SetLocalX(*_pivot, side * kPivotXPos);
    SetLocalX(*_thinkingBubbleObj->GetTransform(), side * kThinkingBubbleXPos);
    _thinkingBubbleObj->GetTransform()->SetLocalScale({side, 1, 1});
}

void DialogueCharacter::SetupCharacterView(bool showGrey, bool isInactive) {
    // Pictures have no sorting order of their own: the speaker's corner is put in front of the others instead.
    for (const Ref<Image>& picture : GetComponentsInChildren<Image>()) {
        picture->SetMaterial(showGrey ? _grayMaterial : _normalMaterial);
    }
    // The optional starts empty and so differs from either value: the first call always scales.
    // Later calls scale only on a change, so repeating a state does not restart the tween, while
    // the material above is set each time.
    if (std::exchange(_isListening, isInactive) != isInactive) {
        // A scaling still under way is dropped, or it would compete with the new one for the same
        // transform.
        Tweens::KillAllOf(GetTransform());
        Tweens::Scale(GetTransform(), Vector3::One * (isInactive ? kUnselectedScale : kSelectedScale),
                      kTransitionDuration);
    }
}

void DialogueCharacter::SetThinkingBubble(const std::string& imageStr) {
    _thinkingBubbleObj->SetActive(true);
    _missionIcon->SetOverrideSprite(Resources::Load<Sprite>(imageStr));
}

Routine DialogueCharacter::Show() {
    Entity()->SetActive(true);
    if (_animator) {
        co_yield _animator->PlayAndWait("Show");
    }
}

Routine DialogueCharacter::Hide() {
    if (_animator) {
        co_yield _animator->PlayAndWait("Hide");
    }
    // Comes after the wait, so that the clip plays out before the portrait vanishes; without an
    // animator it vanishes at once.
    Entity()->SetActive(false);
}
