/*
 * Plays the celebration for a reached target as a chain of callbacks. Begin starts the paths of
 * both dragons and the title; the end of the title's path leads after a delay to the coins, the
 * coins to the title's disappearance, and that after a last delay to FinishAnimationCoins and the
 * popup's removal. The dragons run beside this chain and nothing in it waits for them, so a
 * missing dragon does not hold up the end. Begin is called from Init or, if the popup has not
 * started yet, from OnStart.
 */
#include "game/match3/popups/popup_target_is_reached.h"

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/tween/tween_path.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/hud/end_level_sequence_particle_animation.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/widgets/ui_3d_placement.h"
#include "game/meta/widgets/zarn_animation_path.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

VELDER_REGISTER(PopupTargetIsReached);

void PopupTargetIsReached::Describe(TypeBuilder<PopupTargetIsReached>& type) {
    type.Field("_animationAppearDragonLeft", &PopupTargetIsReached::_animationAppearDragonLeft);
    type.Field("_animationAppearDragonRight", &PopupTargetIsReached::_animationAppearDragonRight);
    type.Field("_animationDisappearDragonLeft", &PopupTargetIsReached::_animationDisappearDragonLeft);
    type.Field("_animationDisappearDragonRight", &PopupTargetIsReached::_animationDisappearDragonRight);
    type.Field("_titleAnimation", &PopupTargetIsReached::_titleAnimation);
    type.Field("_animationDisappearTitle", &PopupTargetIsReached::_animationDisappearTitle);
    type.Field("_dragonIdLeft", &PopupTargetIsReached::_dragonIdLeft);
    type.Field("_dragonIdRight", &PopupTargetIsReached::_dragonIdRight);
    type.Field("_delayAnimationDragonsStart", &PopupTargetIsReached::_delayAnimationDragonsStart);
    type.Field("_delayAfterDisappearDragons", &PopupTargetIsReached::_delayAfterDisappearDragons);
    type.Field("_delayAfterStartExplosion", &PopupTargetIsReached::_delayAfterStartExplosion);
    type.Field("_endLevelAnimationCoins", &PopupTargetIsReached::_endLevelAnimationCoins);
    type.Field("_endPosition", &PopupTargetIsReached::_endPosition);
    type.Field("_background", &PopupTargetIsReached::_background);
    type.Field("_isEditorMode", &PopupTargetIsReached::_isEditorMode);
}

// Init and ReadAheadDragons share this choice, so the dragon read ahead is the one shown later. A
// missing player manager gives 2.
int PopupTargetIsReached::DragonIdRightFor(const Ref<PlayerManager>& playerManager) {
    return playerManager && playerManager->IsCoreDragons() ? 6 : 2;
}

// Takes the left id from the prefab itself, without making a popup, and the right one from the
// same rule as Init. It gives up under the same conditions as InstantiateDragons, so nothing is
// read for dragons that would not be made.
void PopupTargetIsReached::ReadAheadDragons(const Ref<PlayerManager>& playerManager) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(Match3PopupUtils::kTargetIsReachedPopup);
    const Ref<PopupTargetIsReached> popup = prefab ? prefab->GetComponent<PopupTargetIsReached>() : nullptr;
    if (!popup || popup->_isEditorMode || !playerManager || !playerManager->ConfigModel ||
        !playerManager->ConfigModel->Dragons) {
        return;
    }
    for (const int id : {popup->_dragonIdLeft, DragonIdRightFor(playerManager)}) {
        if (const Ref<DragonTypeModel> dragonType = playerManager->ConfigModel->Dragons->GetDragonTypeById(id)) {
            DragonUIUtils::ReadAheadDragon3D(dragonType);
        }
    }
}

void PopupTargetIsReached::Init(const Ref<UIStackController>& stack, const Ref<PlayerManager>& playerManager,
                                const Ref<Localization>&, int level) {
    _stackController = stack;
    _playerManager = playerManager;
    _level = level;
    // This replaces the id set in the template and has to precede InstantiateDragons, which reads
    // it.
    _dragonIdRight = DragonIdRightFor(playerManager);
    InstantiateDragons();
    // The paths run through points of the layout, which has its places only once the popup is shown.
    if (Entity()->IsActiveInHierarchy() && _started) {
        Begin();
    } else {
        _beginPending = true;
    }
}

void PopupTargetIsReached::OnStart() {
    UIViewController::OnStart();
    // Tells a later Init that it may begin at once; an Init that came earlier has left
    // _beginPending set and is served here.
    _started = true;
    if (_beginPending) {
        Begin();
    }
}

void PopupTargetIsReached::Begin() {
    _beginPending = false;
    _animationAppearDragonLeft->StartPath({this, &PopupTargetIsReached::DragonLeftAppeared});
    _animationAppearDragonRight->StartPath({this, &PopupTargetIsReached::DragonRightAppeared});
    StartRoutine(CheerLeft());
    StartRoutine(CheerRight());
    // Only the title's callback carries the sequence on; those of the dragons merely send them off
    // again.
    _titleAnimation->StartPath({this, &PopupTargetIsReached::OnStartCoins});
}

void PopupTargetIsReached::InstantiateDragons() {
    if (_isEditorMode || !_playerManager || !_playerManager->ConfigModel || !_playerManager->ConfigModel->Dragons) {
        return;
    }
    // Either animator may come back null, which the cheering routines allow for.
    _dragonLeftAnimator = MakeDragon(_dragonIdLeft, _animationAppearDragonLeft);
    _dragonRightAnimator = MakeDragon(_dragonIdRight, _animationAppearDragonRight);
}

Ref<Animator> PopupTargetIsReached::MakeDragon(int id, const Ref<ZarnAnimationPath>& path) {
    // A dragon that the configuration lacks is left out rather than ending the celebration.
    const Ref<DragonTypeModel> dragonType = _playerManager->ConfigModel->Dragons->GetDragonTypeById(id);
    const Ref<VelderEntity> model = dragonType ? DragonUIUtils::CreateDragon3D(dragonType) : nullptr;
    if (!model) {
        return nullptr;
    }
    const Ref<Transform>& parent = path->Target();
    const Ref<Transform>& transform = model->GetTransform();
    // The dragon hangs under the target that the path moves, and so travels along with it.
    transform->SetParent(parent, false);
    model->SetLayerRecursively(path->Entity()->Layer());
    transform->SetLocalRotation(Quaternion::Identity);
    // Only the parent's x scale counts. A model of scale 1 under a parent with x scale 2 ends up
    // at 2 * kScaleDragon on each axis.
    transform->SetLocalScale(transform->LocalScale() * (parent->LocalScale().x * kScaleDragon));
    transform->SetLocalPosition({0, 0, -kOffsetBackward});
    // Seen over its place on the canvas, as large as a picture there, whatever the canvas's scale.
    model->AddComponent<UI3DPlacement>();
    // The camera of the popup's canvas draws only flat pictures: the dragon's place joins the popup's 3D content, so
    // that the interface's camera for models draws it above the canvas, as every screen's dragons are drawn.
    Add3DContainer(parent->Entity());
    return model->GetComponentInChildren<Animator>(true);
}

// The way out starts as soon as the way in has ended; without a disappear path the dragon stays
// where it arrived.
void PopupTargetIsReached::DragonLeftAppeared() {
    if (_animationDisappearDragonLeft) {
        _animationDisappearDragonLeft->StartPath();
    }
}

void PopupTargetIsReached::DragonRightAppeared() {
    if (_animationDisappearDragonRight) {
        _animationDisappearDragonRight->StartPath();
    }
}

Routine PopupTargetIsReached::CheerLeft() {
    co_yield WaitSeconds{_delayAnimationDragonsStart};
    if (_dragonLeftAnimator) {
        _dragonLeftAnimator->SetTrigger("Up");
    }
}

Routine PopupTargetIsReached::CheerRight() {
    // The right dragon cheers later by as much as its path starts later. With path delays of 0.2
    // left and 0.5 right and a start delay of 1, the left cheers after 1 second and the right
    // after 1.3. If the right path starts first, the lag is 0 rather than negative.
    const float lag =
        std::max(0.f, _animationAppearDragonRight->Path()->delay - _animationAppearDragonLeft->Path()->delay);
    co_yield WaitSeconds{lag + _delayAnimationDragonsStart};
    if (_dragonRightAnimator) {
        _dragonRightAnimator->SetTrigger("Up");
    }
}

// A path takes a plain callback, so this one starts the routine that can wait.
void PopupTargetIsReached::OnStartCoins() {
    StartRoutine(StartCoins());
}

Routine PopupTargetIsReached::StartCoins() {
    // The wait counts from the end of the title's path; the dragons' own disappearance is not
    // watched.
    co_yield WaitSeconds{_delayAfterDisappearDragons};
    // Without its coin shower the title leaves at once, so that the level still comes to its end.
    if (!_endLevelAnimationCoins) {
        DisappearTitle();
        co_return;
    }
    // The target position is read only now, at launch, and DisappearTitle follows when the
    // sequence calls back.
    _endLevelAnimationCoins->InitSequence({this, &PopupTargetIsReached::DisappearTitle},
                                          _endPosition->GetTransform()->Position());
}

void PopupTargetIsReached::DisappearTitle() {
    // The background goes at once, while the title still runs its path.
    _background->SetActive(false);
    _animationDisappearTitle->StartPath({this, &PopupTargetIsReached::OnDisappearTitle});
}

void PopupTargetIsReached::OnDisappearTitle() {
    // The level waits for this ending, so it runs on the persistent host whatever becomes of the popup.
    Services::Instance()->StartRoutine(EndAfterExplosion(this));
}

// The routine holds the popup by a strong reference, since it reads the delay and the listeners
// from it on both sides of the wait.
Routine PopupTargetIsReached::EndAfterExplosion(Ref<PopupTargetIsReached> popup) {
    co_yield WaitSeconds{popup->_delayAfterStartExplosion};
    if (popup->FinishAnimationCoins.HasListeners()) {
        // Listeners are told before the popup leaves the stack, so they still find it there.
        popup->FinishAnimationCoins.Raise();
    }
    popup->Finish();
}

void PopupTargetIsReached::Finish() {
    if (_stackController) {
        // Removes this very screen rather than the top one, so a screen that has come over it
        // meanwhile stays.
        _stackController->RemoveScreen(this);
    }
}
