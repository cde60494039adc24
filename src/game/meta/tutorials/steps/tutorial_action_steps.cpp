/*
 * Carries out the one-off actions of a tutorial, such as topping up coins, opening a popup or
 * level, or flying the camera. Each OnBegin looks its managers up through Services, and the simple
 * steps call Finish whether or not the manager was there, so the tutorial can move on. Two steps
 * wait instead: one for a watched popup to hide, the other for a camera flight to end or be
 * replaced. Settings that differ per row come from StepModel.
 */
#include "game/meta/tutorials/steps/tutorial_action_steps.h"

#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/open_match3_info_popup.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/managers/mission_manager.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/semidurables/infinite_lives_popup.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/tutorials/model/tutorial_step_type_model.h"
#include "game/meta/tutorials/tutorial_manager.h"

using namespace Velder;
using Tessaro::Attributes::Attr;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::StackNode;
using Tessaro::GUIControl::UIStackController;
using Tessaro::GUIControl::UIViewController;
using Tessaro::Locale::Localization;

namespace {

Ref<PlayerManager> Hub() {
    return Services::Resolve<PlayerManager>({}, nullptr);
}

Ref<BuildingsCoreManager> CoreBuildings(const Ref<PlayerManager>& hub) {
    return hub && hub->MapCoreManager ? hub->MapCoreManager->BuildingsManager : nullptr;
}

/// The parameter's node, or none when the row has no such parameter.
Ref<Tessaro::Attributes::AttrValue> Parameter(const Ref<Attr>& parameters, const char* key) {
    // A missing attribute, one that is not a dictionary and an absent key all give nullptr, so
    // callers need a single test before they fall back to their default. The order matters: AsDic
    // is reached only after IsDic has agreed.
    if (!parameters || !parameters->IsDic() || !parameters->AsDic()->ContainsKey(key)) {
        return nullptr;
    }
    return parameters->AsDic()->GetValue(key);
}

// Without a hub or hatching manager the hatchery counts as empty.
bool IsHatcheryEmpty(const Ref<PlayerManager>& hub) {
    return !hub || !hub->HatchingManager ||
           hub->HatchingManager->HatchingState() == HatchingModel::HatchingStateEnum::EMPTY;
}

/// Ends the rest of the step's tutorial as completed.
void SkipTutorial(const Ref<PlayerManager>& hub, const TutorialStepTypeModel& row) {
    if (hub && hub->TutorialManager) {
        hub->TutorialManager->CompleteTutorial(row.TutorialType);
    }
}

} // namespace

void TutorialStepCompleteMission::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    if (hub && hub->MapManager && hub->MapManager->MissionManager) {
        hub->MapManager->MissionManager->CompleteMissionFromTutorial();
    }
    // Finish stands outside the check, because the manager keeps updating a step until it has
    // finished and a missing mission manager would otherwise hold the tutorial here.
    Finish();
}

void TutorialStepDeselectBuildings::OnBegin() {
    if (const Ref<BuildingsCoreManager> buildings = CoreBuildings(Hub())) {
        buildings->DeselectBuilding();
    }
    Finish();
}

void TutorialStepDisableAutoSync::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    if (const Ref<GameLoader> loader = hub ? Ref<GameLoader>(hub->GameLoader) : nullptr) {
        loader->DisableAutoSync();
    }
    Finish();
}

void TutorialStepGiveReward::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    const Ref<Tessaro::Attributes::AttrValue> value = Parameter(StepModel->Parameters, kRequiredKey);
    const int required = value ? value->ToInt() : 0;
    if (hub && hub->CoinsManager) {
        // Only the shortfall is added: with 500 required and 320 owned the player gets 180, while
        // with 600 owned the difference is -100 and nothing is added or taken. A row without the
        // key requires 0.
        const int missing = required - hub->CoinsManager->CoinsAmount();
        if (missing > 0) {
            hub->CoinsManager->AddCoins(missing, "GiveCoins", "", "");
        }
    }
    Finish();
}

void TutorialStepOpenInfiniteLives::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    const Ref<InfiniteLivesPopup> popup = PopupCreationUtils::CreateInfiniteLivesPopup();
    popup->Init(hub ? hub->LivesManager : nullptr, Services::Resolve<UIStackController>({}, nullptr),
                Services::Resolve<Localization>({}, nullptr));
    // The step is over as soon as the popup has been initialised, not when the player closes it.
    Finish();
}

void TutorialStepOpenMatch3::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    _playerManager = hub;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    // The level is worked out now and kept in a field, since OnSceneLoaded takes no arguments. A
    // player at level 7 is sent to level 8, and without a player model level 1 is played.
    _currentLevel = player ? player->Level + 1 : 1;
    if (const Ref<SceneTransitionManager> transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
        transitions->GoToMatch3("Game", {this, &TutorialStepOpenMatch3::OnSceneLoaded});
    }
    // Finishing does not depend on OnSceneLoaded, so the step object has to remain usable for that
    // callback after its own run is over.
    Finish();
}

void TutorialStepOpenMatch3::OnSceneLoaded() {
    LevelAssistant::PlayLevel(_currentLevel, "Normal");
}

void TutorialStepOpenMatch3InfoPopup::OnBegin() {
    if (const Ref<OpenMatch3InfoPopup> popup = Match3PopupUtils::CreateMatch3OpenPopup()) {
        popup->Init(Services::Resolve<UIStackController>({}, nullptr));
    }
    Finish();
}

void TutorialStepOpenMissionsPopup::OnBegin() {
    const Ref<MissionsPopup> popup = PopupCreationUtils::CreateMissionsPopup();
    popup->Init(Hub(), Services::Resolve<Localization>({}, nullptr), Services::Resolve<UIStackController>({}, nullptr),
                MissionsPopup::MissionTab::MISSIONS);
    Finish();
}

void TutorialStepRequiredDragonBreeding::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    const Ref<Attr> parameters = StepModel->Parameters;
    if (hub && hub->GlobalPerSessionDataManager && parameters && parameters->IsDic()) {
        // Taken by reference, so the values written below land in the hub's session data and
        // remain there after this step.
        GlobalPerSessionDataManager::TutorialSessionData& session = hub->GlobalPerSessionDataManager->Tutorials;
        // One row sets one value. The keys are tried in the order left, right, child, and the
        // first one present wins; a tutorial that needs both parents therefore uses two rows.
        if (const auto left = Parameter(parameters, kRequiredLeftKey)) {
            session.DragonRequiredBreedingLeft = left->ToInt();
        } else if (const auto right = Parameter(parameters, kRequiredRightKey)) {
            session.DragonRequiredBreedingRight = right->ToInt();
        } else if (const auto child = Parameter(parameters, kRequiredChildKey)) {
            session.DragonRequiredChild = child->ToInt();
        }
    }
    Finish();
}

void TutorialStepSkipBreeding::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    if (IsHatcheryEmpty(hub)) {
        // An empty hatchery lets the tutorial carry on to its next step. Otherwise the whole
        // tutorial is completed through the manager and this step does not call Finish, so it
        // sends no funnel report of its own.
        Finish();
    } else {
        SkipTutorial(hub, *StepModel);
    }
}

void TutorialStepSkipHatchTutorial::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    // The mirror image of TutorialStepSkipBreeding: here an egg must be present for the tutorial
    // to go on, so the empty state is the one that skips.
    if (IsHatcheryEmpty(hub)) {
        SkipTutorial(hub, *StepModel);
    } else {
        Finish();
    }
}

void TutorialStepSkipShowHatchingPopup::OnBegin() {
    const Ref<PlayerManager> hub = Hub();
    if (hub && hub->GlobalPerSessionDataManager) {
        hub->GlobalPerSessionDataManager->Tutorials.NeedToSkipSendEggPopup = true;
    }
    Finish();
}

void TutorialStepWaitClose::OnBegin() {
    const Ref<UIStackController> stack = Services::Resolve<UIStackController>({}, nullptr);
    const Ref<StackNode> top = stack ? stack->Top() : nullptr;
    // With no valid popup on top there is nothing whose hiding could end the step, so it finishes
    // at once instead of waiting forever.
    if (!StackNode::IsValid(top)) {
        Finish();
        return;
    }
    // Remembered so that OnEnd can unsubscribe from this same controller, even if another popup
    // has come on top by then.
    _watched = top->Controller;
    top->Controller->ViewEvent.Add({this, &TutorialStepWaitClose::OnClosePopup});
}

// Covers a step that is ended before its popup was hidden; the handler would otherwise stay
// subscribed to the popup. After a normal close _watched is already null and nothing is removed
// here.
void TutorialStepWaitClose::OnEnd() {
    if (const Ref<UIViewController> watched = _watched) {
        watched->ViewEvent.Remove({this, &TutorialStepWaitClose::OnClosePopup});
    }
    _watched = nullptr;
}

void TutorialStepWaitClose::OnClosePopup(const Ref<UIViewController>& controller, UIViewController::ViewState state) {
    // ViewEvent reports other view states too, and only Hidden means that the popup has gone.
    if (state != UIViewController::ViewState::Hidden) {
        return;
    }
    // Unsubscribing first keeps a later hide of the same controller from finishing this step
    // again.
    controller->ViewEvent.Remove({this, &TutorialStepWaitClose::OnClosePopup});
    _watched = nullptr;
    Finish();
}

void TutorialStepCenterCamera::OnBegin() {
    const Ref<Tessaro::Attributes::AttrValue> zoomValue = Parameter(StepModel->Parameters, kZoomKey);
    // A row without a zoom parameter uses 5.
    const float zoom = zoomValue ? zoomValue->ToFloat() : 5.0f;
    const Ref<PlayerManager> hub = Hub();
    const Ref<BuildingsCoreManager> buildings = CoreBuildings(hub);
    const Ref<CameraManager> cameras = hub && hub->MapCoreManager ? hub->MapCoreManager->CameraManager : nullptr;
    _cameraManager = cameras;
    const Ref<BaseCameraController> controller = cameras ? cameras->CurrentCamera() : nullptr;
    // No flight can start without a current camera. Returning here also means that no screen
    // blocker is created, which only OnArrived would remove.
    if (!controller) {
        Finish();
        return;
    }
    _mainCamera = controller->Camera();
    if (const Ref<BaseBuilding> building = GetBaseBuildingComponent(buildings, StepModel->ElementNameToPoint)) {
        building->ShowForceTooltip();
    }
    const Vector3 target = GetBuildingPosition(buildings, StepModel->ElementNameToPoint);
    const Ref<BaseBuilding> building = GetBaseBuildingComponent(buildings, StepModel->ElementNameToPoint);
    // The hatchery and the breeding building have a position but no BaseBuilding, so for them the
    // subject is built from the target point alone. Other buildings are framed by their drawn
    // bounds.
    CenterCameraOn(target, zoom, building ? CameraManager::DrawnBounds(building->Entity()) : Bounds{target, {}});
    _screenBlocker = PopupCreationUtils::CreateBlockScreen();
}

// Relies on OnBegin having stored a camera manager with a current camera, as neither is checked
// again here.
void TutorialStepCenterCamera::CenterCameraOn(Vector3 target, float zoom, const Bounds& subject) {
    const Ref<CameraManager> cameras = _cameraManager;
    const Vector3 position =
        PanZoomRotationCameraControllerTileMapExtension::GetCameraPositionForPosition(cameras->CurrentCamera(), target);
    // A flight that another one replaces ends the step as well, or the blocker would stay for good.
    cameras->CreateTransitionToSubject(position, 1, 0, cameras->FittedSize(zoom), subject,
                                       {this, &TutorialStepCenterCamera::OnArrived},
                                       {this, &TutorialStepCenterCamera::OnArrived});
}

void TutorialStepCenterCamera::OnArrived() {
    // Both callbacks of the flight lead here, so the blocker is tested before it is destroyed and
    // cleared afterwards; a second call would find nothing to destroy.
    if (_screenBlocker) {
        Destroy(_screenBlocker);
    }
    _screenBlocker = nullptr;
    Finish();
}
