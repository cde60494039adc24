/*
 * Runs a popup with a missions tab and a dragons tab, and plays out the completion of a pending
 * mission before the mission manager moves it on. Open wires up the managers and pushes the popup,
 * and OnAppeared then shows the chosen tab. The completion show starts in ReloadMissionsPanel,
 * slides the card out after a delay and ends in OnMissionCompleteAnimationFinished, which
 * progresses the mission. _progressPending says that a completion is still owed, so that
 * EnsureActiveMissionCompletion can apply it when a tap or a close cuts the show short.
 * _cardSlides and _hasLeftStack hold back list refreshes.
 */
#include "game/meta/missions/popups/base_missions_popup.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphics/image.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/detail/dragon_grid_view.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/missions/managers/base_mission_manager.h"
#include "game/meta/missions/model/mission_group_type_model.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/popups/mission_scroll_view.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/unlocks/unlock_features_manager.h"
#include "game/meta/widgets/tab_bar.h"

#include <utility>

using namespace Velder;
using Tessaro::GUIControl::UIStackController;

// The strings are the registered names of the members and have to keep their spelling,
// "missionsThubnail" included, whatever the members are called. _missionsContainer is not
// registered here, since the subclass supplies it.
void BaseMissionsPopup::Describe(TypeBuilder<BaseMissionsPopup>& type) {
    type.Field("dragonsContainer", &BaseMissionsPopup::_dragonsContainer);
    type.Field("missionsThubnail", &BaseMissionsPopup::_missionsThubnail);
    type.Field("tabBar", &BaseMissionsPopup::_tabBar);
    type.Field("emptyContentText", &BaseMissionsPopup::_emptyContentText);
    type.Field("title", &BaseMissionsPopup::_title);
    type.Field("checkSpawnDuration", &BaseMissionsPopup::checkSpawnDuration);
    type.Field("checkSpawnDelay", &BaseMissionsPopup::checkSpawnDelay);
    type.Field("progressAnimDuration", &BaseMissionsPopup::progressAnimDuration);
    type.Field("progressAnimDelay", &BaseMissionsPopup::progressAnimDelay);
    type.Method("OnCloseButtonPressed", &BaseMissionsPopup::OnCloseButtonPressed);
    type.Method("OnMissionsButtonPressed", &BaseMissionsPopup::OnMissionsButtonPressed);
    type.Method("OnDragonsPressed", &BaseMissionsPopup::OnDragonsPressed);
}
VELDER_REGISTER(BaseMissionsPopup);

// A missing player manager is tolerated: _missions then stays null and RefreshMissions does
// nothing. The two handlers added here are removed in OnDestroy with the same object and method
// pairs, so a handler added here needs its removal there.
void BaseMissionsPopup::Open(const Ref<PlayerManager>& playerManager, Ref<BaseMissionManager> missionManager,
                             Weak<Tessaro::Locale::Localization> localization, Weak<UIStackController> stackController,
                             MissionTab tabSelected) {
    _playerManager = playerManager;
    _localization = localization;
    _stackController = stackController;
    _missionManager = std::move(missionManager);
    const Ref<PlayerModel> player = playerManager ? Ref<PlayerModel>(playerManager->PlayerModel) : nullptr;
    _missions = player ? player->Missions : nullptr;
    if (_missionManager) {
        _missionManager->OnCompleteMissionSuccess.Add({this, &BaseMissionsPopup::OnCompleteMission});
        _missionManager->OnReceiveEggAfterMission.Add({this, &BaseMissionsPopup::OnClose});
    }
    if (_missionsContainer) {
        _missionsContainer->InitMissions(playerManager, localization, stackController,
                                         {this, &BaseMissionsPopup::OnMissionSelected});
        // Both panels start hidden; OnAppeared decides which one is switched on.
        _missionsContainer->SetShown(false);
    }
    if (_dragonsContainer && playerManager) {
        const Ref<ConfigModel> config = playerManager->ConfigModel;
        _dragonsContainer->InitDragons(this, config, playerManager, player ? player->Dragons : nullptr,
                                       config ? config->Elements : nullptr,
                                       Ref<Tessaro::Locale::Localization>(localization));
    }
    if (_dragonsContainer) {
        _dragonsContainer->Entity()->SetActive(false);
    }
    // Set before the push at the end, because OnAppeared reads it to choose the tab.
    _tabSelected = tabSelected;
    if (_tabBar) {
        _tabBar->Init();
    }
    if (const Ref<UIStackController> stack = stackController) {
        stack->Push(Ref<UIViewController>(this), true);
    }
}

void BaseMissionsPopup::OnAppeared() {
    UIViewController::OnAppeared();
    if (_tabSelected == MissionTab::DRAGONS) {
        OnDragonsPressed();
    } else {
        ReloadMissionsPanel();
        OnMissionsTabOpened();
    }
    PlayButtonSound();
}

void BaseMissionsPopup::OnDestroy() {
    // The handlers go first, so that progressing the mission below cannot call back into a popup
    // that is being destroyed.
    if (_missionManager) {
        _missionManager->OnCompleteMissionSuccess.Remove({this, &BaseMissionsPopup::OnCompleteMission});
        _missionManager->OnReceiveEggAfterMission.Remove({this, &BaseMissionsPopup::OnClose});
    }
    // A completion whose show never ended is not lost with the popup.
    EnsureActiveMissionCompletion();
    PlayButtonSound();
    UIViewController::OnDestroy();
    // Closed with the mission that a lesson sent the player here to finish still unfinished: the lesson says it again.
    const Ref<PlayerManager> hub = _playerManager;
    if (_closedByPlayer && hub && hub->TutorialManager && !hub->TutorialManager->IsTutorialStarted()) {
        hub->TutorialManager->ResumeLessonAfterPlayedCutscene();
    }
}

void BaseMissionsPopup::OnCloseButtonPressed() {
    _closedByPlayer = true;
    OnClose();
}

// Unlike the close button, this does not go through OnClose; a completion still owed at this point
// is applied in OnDestroy.
void BaseMissionsPopup::Close() {
    _closedByPlayer = true;
    UIViewController::Close();
}

// With a show already running, _progressPending keeps this from starting a second one, which would
// schedule another slide for the same mission. The list is then only shown and refreshed.
void BaseMissionsPopup::OnMissionsButtonPressed() {
    _tabSelected = MissionTab::MISSIONS;
    if (_tabBar) {
        _tabBar->SelectTab(kIndexTabBarMissionButton);
    }
    ShowTitleOf(MissionTab::MISSIONS);
    PlayButtonSound();
    // A completion that waits for the player is played here too: the story map opens this popup on its dragons.
    if (!_progressPending && _missions && _missions->PendingMission()) {
        ReloadMissionsPanel();
    } else {
        EnableMissionsPanel();
        RefreshMissions();
    }
    OnMissionsTabOpened();
}

// Both lists are refreshed, but only the dragons stay visible. A completion show under way is not
// cancelled by the change of tab.
void BaseMissionsPopup::OnDragonsPressed() {
    _tabSelected = MissionTab::DRAGONS;
    if (_tabBar) {
        _tabBar->SelectTab(kIndexTabBarDragonsButton);
    }
    ShowTitleOf(MissionTab::DRAGONS);
    RefreshMissions();
    RefreshDragons();
    if (_dragonsContainer) {
        _dragonsContainer->Entity()->SetActive(true);
        if (_dragonShown > 0) {
            // The exchange resets the request to 0, meaning none, so the scroll happens once and
            // later visits to the tab keep their position. It follows the refresh and the
            // activation, so the grid is filled and shown by then.
            _dragonsContainer->ScrollToDragon(std::exchange(_dragonShown, 0));
        }
    }
    if (_missionsContainer) {
        _missionsContainer->SetShown(false);
    }
    // RefreshMissions above may just have switched this label on, so it has to be hidden after
    // that call, not before.
    if (_emptyContentText) {
        _emptyContentText->Entity()->SetActive(false);
    }
    PlayButtonSound();
}

void BaseMissionsPopup::OnClose() {
    // Leaving first keeps what the completion opens (the island's popup, an egg) above, and out of reach of this pop;
    // the egg's own call back here then finds the popup gone.
    if (_hasLeftStack) {
        return;
    }
    LeaveStack();
    EnsureActiveMissionCompletion();
}

void BaseMissionsPopup::ShowTitleOf(MissionTab tab) {
    if (_title) {
        _title->SetKey(tab == MissionTab::DRAGONS ? "LID_DRAGONS_TITLE" : "LID_MISSIONS_TITLE");
    }
}

// Takes this very screen off the stack, wherever it stands. The flag is set before the removal, so
// a call that comes back in during it returns at once; RefreshMissions reads the same flag.
void BaseMissionsPopup::LeaveStack() {
    if (_hasLeftStack) {
        return;
    }
    _hasLeftStack = true;
    if (const Ref<UIStackController> stack = _stackController) {
        stack->RemoveScreen(this);
    }
}

// An owed completion is applied first, so the mission is looked up and judged in its state after
// that step. A mission waiting for the hatchery leads there; otherwise the configured row decides
// where to go, and an id without a row does nothing.
void BaseMissionsPopup::OnMissionSelected(int missionId, Vector3 positionButton) {
    EnsureActiveMissionCompletion();
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<ConfigModel> config = hub ? Ref<ConfigModel>(hub->ConfigModel) : nullptr;
    const Ref<MissionTypeModel> row =
        config && config->Missions ? config->Missions->GetMissionById(missionId) : nullptr;
    const Ref<MissionModel> mission = _missions ? _missions->GetMissionById(missionId) : nullptr;
    if (mission && mission->WaitsForTheHatchery(Hatchery())) {
        GoToHatchingScreen();
    } else if (row) {
        FollowMission(*row, positionButton);
    }
}

// The pointer is borrowed from the player manager and null when there is no manager or no
// hatchery. It is meant for passing straight to WaitsForTheHatchery, not for keeping.
const HatchingManager* BaseMissionsPopup::Hatchery() const {
    const Ref<PlayerManager> hub = _playerManager;
    return hub && hub->HatchingManager ? hub->HatchingManager.Get() : nullptr;
}

void BaseMissionsPopup::OnCompleteMission(bool triggerCutscene) {
    // Only the stack is left here. OnClose would also call EnsureActiveMissionCompletion, while
    // this call is itself the announcement of a completion.
    if (triggerCutscene) {
        LeaveStack();
        return;
    }
    // The manager counts the step only after this announcement: refreshed now, the cell would show the count from
    // before the tap.
    Tweens::DelayedCall(0, Callback<>(this, [this] { RefreshMissions(); }));
}

// The list is refreshed before the show begins, because the check mark and the slide both look for
// the pending mission's cell. Without a pending mission, or with one that waits for the hatchery,
// the method ends as a plain refresh.
void BaseMissionsPopup::ReloadMissionsPanel() {
    if (_tabBar) {
        _tabBar->SelectTab(kIndexTabBarMissionButton);
    }
    ShowTitleOf(MissionTab::MISSIONS);
    EnableMissionsPanel();
    RefreshMissions();
    const Ref<MissionModel> pending = _missions ? _missions->PendingMission() : nullptr;
    if (!pending || !_missionsContainer || pending->WaitsForTheHatchery(Hatchery())) {
        return;
    }
    _progressPending = true;
    _missionsContainer->ShowCompletionCheck(pending->Id(), checkSpawnDuration, checkSpawnDelay);
    const float before = StartProgressAnimation();
    const int missionId = pending->Id();
    // The wait is the subclass's lead-in plus progressAnimDelay. With the default 1.5 and the base
    // lead-in of 0 the card slides after 1.5 seconds; a lead-in of 0.4 makes it 1.9.
    Tweens::DelayedCall(before + progressAnimDelay,
                        Callback<>(this,
                                   [this, missionId] {
                                       // A tap or a close during the wait may have applied the
                                       // completion already, which clears _progressPending; the
                                       // slide is then skipped.
                                       if (_progressPending && _missionsContainer) {
                                           // False means that no cell was found to slide, so
                                           // refreshes are not held back. The finishing callback
                                           // does not come in that case, and the completion stays
                                           // owed until a mission tap, OnClose or OnDestroy
                                           // applies it.
                                           _cardSlides = _missionsContainer->PlayCompleteMission(
                                               missionId,
                                               {this, &BaseMissionsPopup::OnMissionCompleteAnimationFinished});
                                       }
                                   }))
        ->SetTarget(Weak<Object>(this));
}

void BaseMissionsPopup::OnMissionCompleteAnimationFinished() {
    // Cleared before anything else, or the refresh that follows would be put off again with no
    // slide left to release it.
    _cardSlides = false;
    const bool refresh = std::exchange(_refreshAfterSlide, false);
    const Ref<MissionModel> pending =
        _progressPending && _missionManager ? _missionManager->GetCurrentlyActiveMission() : nullptr;
    // Cleared before ProgressMission, which can announce an egg and so reach OnClose; with the
    // flag still set, EnsureActiveMissionCompletion would progress the mission a second time.
    _progressPending = false;
    if (pending) {
        // Which rebuilds the list once the mission has moved on.
        _missionManager->ProgressMission(pending, {this, &BaseMissionsPopup::RefreshAll});
    } else if (refresh) {
        // Runs a refresh that was put off during the slide when the completion had already been
        // applied elsewhere, for example by a tap on another mission.
        RefreshMissions();
    }
}

// Applies an owed completion at once and without a callback, so the caller does any refresh
// itself. It can be called repeatedly: the flag falls before ProgressMission, so a nested or later
// call finds nothing to do.
void BaseMissionsPopup::EnsureActiveMissionCompletion() {
    if (!_progressPending) {
        return;
    }
    _progressPending = false;
    if (const Ref<MissionModel> pending = _missionManager ? _missionManager->GetCurrentlyActiveMission() : nullptr) {
        _missionManager->ProgressMission(pending);
    }
}

// Chooses the picture and the end label from the state of the missions, then rebuilds the list.
// With everything done it shows the last completed group, with nothing active the group of the
// last active mission, and otherwise the current group without the label.
void BaseMissionsPopup::RefreshMissions() {
    // A popup that has left the stack shows nothing more: rebuilding its cells would start the required-dragon
    // lesson for a cell that is going away, over whatever the completion opened instead.
    if (!_missions || _hasLeftStack) {
        return;
    }
    if (_cardSlides) {
        // Several refreshes during one slide merge into this one flag, which
        // OnMissionCompleteAnimationFinished consumes.
        _refreshAfterSlide = true;
        return;
    }
    if (_missions->AllMissionsCompleted()) {
        // With no completed group to be had, the picture already shown is left alone.
        if (const Ref<MissionGroupTypeModel> group = _missions->GetLastCompletedGroup()) {
            SetupCommonMissionPopupComponent(group);
        }
        SetupEmptyContentLabel(true);
    } else if (_missions->ActiveMissions() == 0) {
        SetupEmptyContentLabel(true);
        const Ref<MissionModel> last = _missions->LastActiveMission();
        SetupCommonMissionPopupComponent(last ? _missions->GetGroupByMissionId(last->Id()) : nullptr);
    } else {
        SetupEmptyContentLabel(false);
        SetupCommonMissionPopupComponent(_missions->CurrentGroup());
    }
    // Also when nothing is left: a done mission's cell comes back from its slide-out for the next row, and would stand
    // over the end label, its button still taking taps.
    if (_missionsContainer) {
        _missionsContainer->RefreshData();
    }
}

// An empty group, an empty icon name and a sprite that fails to load all end the same way: no
// sprite, and the image switched off. A later call with a valid icon switches it on again.
void BaseMissionsPopup::SetupCommonMissionPopupComponent(const Ref<MissionGroupTypeModel>& group) {
    if (!_missionsThubnail) {
        return;
    }
    const std::string icon = group ? group->Icon : std::string();
    const Ref<Sprite> sprite = icon.empty() ? nullptr : Resources::Load<Sprite>(icon);
    _missionsThubnail->SetSprite(sprite);
    // Without an island there is no picture to show, and an image without a sprite would draw a white square.
    _missionsThubnail->SetEnabled(sprite != nullptr);
}

// The text is set even when the label is being hidden. It says that the content has ended, or that
// the missions button is still locked; without an unlock manager the feature counts as unlocked.
void BaseMissionsPopup::SetupEmptyContentLabel(bool enabled) {
    if (!_emptyContentText) {
        return;
    }
    _emptyContentText->Entity()->SetActive(enabled);
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<UnlockFeaturesManager> unlocks = hub ? hub->UnlockFeaturesManager : nullptr;
    const bool unlocked =
        !unlocks || unlocks->IsFeatureUnlocked(UnlockFeatureTypeModel::FeatureUnlockType::MISSION_BUTTON);
    const std::string key = unlocked ? kEmptyLabelEndOfContent : kEmptyLabelButtonLocked;
    _emptyContentText->Key = key;
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    // Without localization the label shows the raw key.
    _emptyContentText->SetText(localization ? localization->Get(key) : key);
}

void BaseMissionsPopup::RefreshDragons() {
    if (_dragonsContainer) {
        _dragonsContainer->RefreshData();
    }
}

// The panel is switched on before the refresh, here as in the other paths to the missions tab,
// because the core list checks for the required-dragon lesson only while it is active.
void BaseMissionsPopup::RefreshAll() {
    EnableMissionsPanel();
    RefreshMissions();
}

void BaseMissionsPopup::EnableMissionsPanel() {
    if (_dragonsContainer) {
        _dragonsContainer->Entity()->SetActive(false);
    }
    if (_missionsContainer) {
        _missionsContainer->SetShown(true);
    }
}

// OnClose comes first, so the popup is off the stack and any owed completion is applied before the
// next screen opens.
void BaseMissionsPopup::GoToHatchingScreen() {
    OnClose();
    PopupCreationUtils::CreateHatchingScreen()->Init(_playerManager.Get(), _localization.Get());
}

// The breeding screen receives a null dragon when the config is missing or does not know the id.
void BaseMissionsPopup::GoToBreedingScreen(int dragonRequired) {
    OnClose();
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<ConfigModel> config = hub ? Ref<ConfigModel>(hub->ConfigModel) : nullptr;
    PopupCreationUtils::CreateBreedingScreen()->Init(
        hub, config && config->Dragons ? config->Dragons->GetDragonTypeById(dragonRequired) : nullptr);
}

void BaseMissionsPopup::PlayButtonSound() const {
    if (const Ref<PlayerManager> hub = _playerManager; hub && hub->AudioManager) {
        hub->AudioManager->PlaySound("btn_main");
    }
}
