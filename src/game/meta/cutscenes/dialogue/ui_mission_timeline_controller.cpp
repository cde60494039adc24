#include "game/meta/cutscenes/dialogue/ui_mission_timeline_controller.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/sprite.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/cutscenes/dialogue/dialogue_character.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using ZarnTextUtils::GetText;

namespace {

constexpr float ShownSeconds = 1.5f;
/// The room that the banner keeps from a thought bubble beside it, and from the screen's sides, in its units.
constexpr float ThoughtGap = 16;
constexpr std::size_t MostWaitingOnTheCoreMap = 2;

void PlayBannerSound() {
    Services::Resolve<PlayerManager>()->AudioManager->PlaySound("ui_pop_new_task");
}

/// On the dragons map the banner comes down over the map itself, where it would cover the mentor and his bubble, what
/// a lesson's step shows the player under its shade, or a popup's title and close button. There a banner waits while
/// a lesson shows anything on the screen or a popup is open. It waits as well while a building's purchase shows
/// itself: the goal that the purchase completes is told once the stars have flown to the building and it stands.
bool MapIsBusy() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    if (!hub || !hub->IsCoreDragons()) {
        return false;
    }
    if (hub->TutorialManager && hub->TutorialManager->IsLessonShown()) {
        return true;
    }
    const Ref<MapCoreManager> map = hub->MapCoreManager;
    if (map && map->BuildingsManager && map->BuildingsManager->IsShowingAPurchase()) {
        return true;
    }
    const Ref<UIStackController> stack = Services::Resolve<UIStackController>({}, nullptr);
    return stack && stack->Count() > 0;
}

/// Between the HUD's buttons (10) and its resource bar (20).
constexpr int OrderUnderTheResourceBar = 15;

/// On the dragons map the banner is drawn with the map's HUD, just under its resource bar: on its way down and back
/// up it passes behind the counters rather than over them.
void DrawUnderTheResourceBar(const Ref<Canvas>& banner) {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    const Ref<HUDTileMap> hud = hub && hub->MapCoreManager ? hub->MapCoreManager->HUDTileMap : nullptr;
    const Ref<Canvas> hudCanvas = hud ? hud->GetComponent<Canvas>() : nullptr;
    if (!banner || !hudCanvas) {
        return;
    }
    banner->Entity()->SetLayerRecursively(hudCanvas->Entity()->Layer());
    banner->SetWorldCamera(hudCanvas->WorldCamera());
    banner->SetSortingLayerId(hudCanvas->SortingLayerId());
    banner->SetSortingOrder(OrderUnderTheResourceBar);
}

Ref<HUDPlayerResources> FindResourceBar() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    const Ref<HUDTileMap> hud = hub && hub->MapCoreManager ? hub->MapCoreManager->HUDTileMap : nullptr;
    return hud ? hud->ResourceBar() : nullptr;
}

} // namespace

void UIMissionTimelineController::Describe(TypeBuilder<UIMissionTimelineController>& type) {
    using Self = UIMissionTimelineController;
    type.Field("_missionIcon", &Self::_missionIcon);
    type.Field("_ribbonContainer", &Self::_ribbonContainer);
    type.Field("_title", &Self::_title);
    type.Field("_completeTick", &Self::_completeTick);
    type.Field("_background", &Self::_background);
    type.Field("_backgroundColor", &Self::_backgroundColor);
    type.Field("_defaultBackground", &Self::_defaultBackground);
    type.Field("_missionText", &Self::_missionText);
    type.Field("_containerDragon", &Self::_containerDragon);
    type.Field("_containerReward", &Self::_containerReward);
    type.Field("_containerRequired", &Self::_containerRequired);
    type.Field("_dragonIcon", &Self::_dragonIcon);
    type.Field("_eggPortrait", &Self::_eggPortrait);
    type.Field("_rewardBackgroundAsset", &Self::_rewardBackgroundAsset);
    type.Field("_nameRequiredBackgroundAsset", &Self::_nameRequiredBackgroundAsset);
    type.Field("_nameRewardBackgroundAsset", &Self::_nameRewardBackgroundAsset);
    type.Field("_requiredLabel", &Self::_requiredLabel);
    type.Field("_greyMaterial", &Self::_greyMaterial);
    type.Field("_offsetMovement", &Self::_offsetMovement);
    type.Field("_offsetMovementUpright", &Self::_offsetMovementUpright);
    type.Field("_offsetMovementCore", &Self::_offsetMovementCore);
    type.Field("_offsetMovementCoreUpright", &Self::_offsetMovementCoreUpright);
    type.Field("transitionTime", &Self::_transitionTime);
}
VELDER_REGISTER(UIMissionTimelineController);

void UIMissionTimelineController::Awake() {
    _localPositionNotification = GetComponent<RectTransform>()->AnchoredPosition();
}

void UIMissionTimelineController::SetMission(const Ref<MissionTypeModel>& mission,
                                             const Ref<DragonTypeModel>& dragonType, bool isDragonObtained,
                                             bool completed) {
    if (!Services::Resolve<PlayerManager>()->IsCoreDragons() || _missions.size() < MostWaitingOnTheCoreMap) {
        _missions.push_back({mission, dragonType, isDragonObtained, completed});
    }
}

void UIMissionTimelineController::Update() {
    if (_missions.empty() || _animationCoroutine.IsRunning() || MapIsBusy()) {
        return;
    }
    const MissionInfo info = _missions.front();
    _missions.erase(_missions.begin());
    ShowDragon(info);
    ShowTexts(info);
    PlayBannerSound();
    // The banner's timing runs on the services, so that it goes on while the cutscene's layer is hidden.
    _animationCoroutine = Services::Instance()->StartRoutine(ShowMission(info));
}

void UIMissionTimelineController::ShowDragon(const MissionInfo& info) {
    const bool isReward = info.Mission->ReceiveAnEgg > 0;
    const bool involvesDragon = isReward || !info.Mission->DragonsRequired.empty();
    // A done goal shows neither the dragon that it needed nor the egg that it gave, so neither their backing nor
    // their caption stays either. A dragon that the configuration does not know still gets its place, with an empty
    // portrait.
    _containerDragon->SetActive(involvesDragon && !info.Completed);
    _containerReward->SetActive(involvesDragon && isReward && !info.Completed);
    _containerRequired->SetActive(involvesDragon && !isReward && !info.Completed);
    _dragonIcon->SetMaterial(nullptr);
    if (!involvesDragon) {
        return;
    }
    if (isReward) {
        _eggPortrait->SetSprite(info.DragonType ? DragonUIUtils::CreateEggDragonPortrait(info.DragonType) : nullptr);
    } else {
        _dragonIcon->SetSprite(info.DragonType ? DragonUIUtils::CreateDragonPortrait(info.DragonType->AssetNamePortrait)
                                               : nullptr);
        _dragonIcon->SetMaterial(info.IsDragonObtained || info.Completed ? nullptr : _greyMaterial);
    }
    _requiredLabel->SetText(GetText(isReward ? "LID_MISSION_REWARD_DRAGON" : "LID_MISSION_REQUIRES_DRAGON"));
    _rewardBackgroundAsset->SetSprite(
        Resources::Load<Sprite>(isReward ? _nameRewardBackgroundAsset : _nameRequiredBackgroundAsset));
}

void UIMissionTimelineController::ShowTexts(const MissionInfo& info) {
    _title->SetText(GetText(info.Completed ? "LID_GOAL_COMPLETE_TITLE" : "LID_NEW_GOAL"));
    _missionText->SetText(GetText(info.Mission->Name));
    _missionIcon->SetSprite(Resources::Load<Sprite>(info.Mission->Icon));
    _completeTick->SetActive(info.Completed);
    _ribbonContainer->SetActive(!info.Completed);
    _background->SetColor(info.Completed ? _backgroundColor : _defaultBackground);
}

Routine UIMissionTimelineController::ShowMission(MissionInfo info) {
    _transitionNotification = TransitionNotification::SHOWING;
    const bool overMapHud = Services::Resolve<PlayerManager>()->IsCoreDragons();
    if (overMapHud) {
        DrawUnderTheResourceBar(Entity()->GetComponentInParent<Canvas>());
    }
    float shownY = ShownY(overMapHud);
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    rect->SetAnchoredPosition({_localPositionNotification.x + ShownX(), rect->AnchoredPosition().y});
    SlideTo(shownY);
    bool interrupted = false;
    for (float shown = 0; shown < ShownSeconds; shown += Time::DeltaTime()) {
        co_yield NextFrame{};
        // The banner goes with its scene, as when a level starts, and its time with it.
        if (IsDestroyed()) {
            co_return;
        }
        // The speaker's portrait, and its thought with it, grows as it comes to the front.
        rect->SetAnchoredPosition({_localPositionNotification.x + ShownX(), rect->AnchoredPosition().y});
        // A screen turned while the banner shows can bring the bar's other row: the banner moves to stand clear of it.
        if (const float turned = ShownY(overMapHud); turned != shownY) {
            shownY = turned;
            Tweens::KillAllOf(GetTransform());
            SlideTo(shownY);
        }
        // The mentor or a popup came up while the banner was down: it goes back up, and comes down again first, and
        // for its full time, once they are gone.
        if (_transitionNotification == TransitionNotification::SHOWING && MapIsBusy()) {
            _missions.insert(_missions.begin(), std::move(info));
            interrupted = true;
            break;
        }
    }
    _transitionNotification = TransitionNotification::HIDING;
    if (interrupted) {
        PutBack();
    } else {
        SlideTo(_localPositionNotification.y);
    }
    for (float hiding = 0; hiding < _transitionTime; hiding += Time::DeltaTime()) {
        co_yield NextFrame{};
        // The banner goes with its scene, as when a level starts, and its time with it.
        if (IsDestroyed()) {
            co_return;
        }
        // Sliding back up over a screen that has just opened would cross its title: it is put back at once.
        if (MapIsBusy()) {
            PutBack();
        }
    }
    _transitionNotification = TransitionNotification::NONE;
    co_yield WaitSeconds(_transitionTime);
}

float UIMissionTimelineController::ShownY(bool overMapHud) {
    if (!overMapHud) {
        const Ref<RectTransform> canvas = GetTransform()->Parent().As<RectTransform>();
        const bool upright = canvas && canvas->GetRect().height > canvas->GetRect().width;
        return _localPositionNotification.y - (upright ? _offsetMovementUpright : _offsetMovement);
    }
    // Asked in every frame that the banner shows, so the bar is searched for only when the one found is gone.
    if (!_resourceBar) {
        _resourceBar = FindResourceBar();
    }
    return _localPositionNotification.y -
           (HUDPlayerResources::TakesTwoRows(_resourceBar) ? _offsetMovementCoreUpright : _offsetMovementCore);
}

float UIMissionTimelineController::ShownX() const {
    const Ref<RectTransform> canvas = GetTransform()->Parent().As<RectTransform>();
    if (!canvas) {
        return 0;
    }
    // The banner hangs from the middle of the screen's top; its rest position is off that middle.
    const Rect screen = canvas->GetRect();
    const float half = GetComponent<RectTransform>()->GetRect().width / 2;
    const float home = screen.Center().x + _localPositionNotification.x;
    // As far as it may step either way and stay inside the screen's sides.
    const float room = std::max(0.f, screen.width / 2 - half - ThoughtGap - std::abs(_localPositionNotification.x));
    float offset = 0;
    for (const Ref<DialogueCharacter>& speaker : canvas->GetComponentsInChildren<DialogueCharacter>()) {
        const Ref<VelderEntity> thought = speaker->ThinkingBubble();
        if (!thought || !thought->IsActiveInHierarchy()) {
            continue;
        }
        float left = 1e9f;
        float right = -1e9f;
        for (const Vector3& corner : thought->GetComponent<RectTransform>()->WorldCorners()) {
            const float x = canvas->GetTransform()->InverseTransformPoint(corner).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // A bubble left of the banner's middle sends it right, and one right of it left.
        offset = (left + right) / 2 < home ? std::max(offset, right + ThoughtGap + half - home)
                                           : std::min(offset, left - ThoughtGap - half - home);
    }
    return std::clamp(offset, -room, room);
}

void UIMissionTimelineController::SlideTo(float y) {
    Tweens::AnchoredMoveAxis(GetTransform(), 1, y, _transitionTime)->SetSnapping();
}

void UIMissionTimelineController::HideMission() {
    if (_transitionNotification != TransitionNotification::NONE) {
        PlayBannerSound();
    }
}

void UIMissionTimelineController::FinishCinematic() {
    if (_transitionNotification == TransitionNotification::SHOWING) {
        PutBack();
    }
}

void UIMissionTimelineController::PutBack() {
    Tweens::KillAllOf(GetTransform());
    GetComponent<RectTransform>()->SetAnchoredPosition(_localPositionNotification);
}
