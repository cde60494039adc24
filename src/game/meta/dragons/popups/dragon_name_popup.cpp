/*
 * Shows a dragon with a text field for its name, and on closing starts whatever comes next. Init
 * and InitFromDetailView differ in how the popup covers the screen and in the callbacks they
 * store; both end in InitCommon, which keeps the shared state and pushes the popup. OnStart offers
 * the current name, OnRename stores a changed one, and OnClose runs the stored callbacks, so these
 * have to be in place before the popup can be closed.
 */
#include "game/meta/dragons/popups/dragon_name_popup.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/widgets/input_field.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/widgets/ui_3d_placement.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::ScriptEvents::IEventDispatcher;

VELDER_REGISTER(DragonNamePopup);

void DragonNamePopup::Describe(TypeBuilder<DragonNamePopup>& type) {
    type.Field("_inputField", &DragonNamePopup::_inputField);
    type.Field("_dragonPoint", &DragonNamePopup::_dragonPoint);
    type.Method("OnRename", &DragonNamePopup::OnRename);
}

void DragonNamePopup::Init(int dragonId, const StackRef& stackController, const Ref<PlayerManager>& playerManager,
                           const LocalizationRef& localization, bool isCutsceneEnabled) {
    // A running tutorial takes precedence over the level. Outside one, level 3 gives a full-screen
    // popup that is not on top, while at level 2 both flags keep the values they already had.
    if (playerManager->TutorialManager->IsTutorialStarted()) {
        IsOnTop = false;
    } else if (playerManager->PlayerModel->Level > kLastIntroLevel) {
        IsFullScreen = true;
        IsOnTop = false;
    }

    // The callbacks capture these weak references and the id by value, not the popup itself, so
    // they neither keep the managers alive nor read the popup's fields when they run after it has
    // left the stack.
    const Weak<PlayerManager> hub = playerManager;
    const Weak<Tessaro::Locale::Localization> texts = localization;
    const Weak<Tessaro::GUIControl::UIStackController> stack = stackController;
    if (playerManager->IsCoreDragons()) {
        DisableMapHUD = Callback<>::Unowned([hub] {
            // The HUD is looked up when the callback runs, not when it is made, so a manager or
            // HUD that is gone by then is skipped.
            if (const Ref<PlayerManager> manager = hub; manager && manager->MapCoreManager->HUDTileMap) {
                manager->MapCoreManager->HUDTileMap->Entity()->SetActive(false);
            }
        });
        ShowMissionsPopup = Callback<>::Unowned([hub, texts, stack, dragonId] {
            const Ref<MissionsCorePopup> popup = PopupCreationUtils::CreateMissionsCorePopup();
            // The dragon to show is set before Init, here and in the other branch.
            popup->ShowDragonWhenOpened(dragonId);
            popup->Init(hub, texts, stack, Services::Resolve<IEventDispatcher>({}, nullptr),
                        BaseMissionsPopup::MissionTab::DRAGONS);
        });
    } else {
        if (isCutsceneEnabled) {
            DisableMapHUD = Callback<>::Unowned([hub] {
                if (const Ref<PlayerManager> manager = hub; manager && manager->MapManager->HUDTileMap) {
                    manager->MapManager->HUDTileMap->Entity()->SetActive(false);
                }
            });
        }
        ShowMissionsPopup = Callback<>::Unowned([hub, texts, stack, dragonId] {
            const Ref<MissionsPopup> popup = PopupCreationUtils::CreateMissionsPopup();
            popup->ShowDragonWhenOpened(dragonId);
            popup->Init(hub, texts, stack, BaseMissionsPopup::MissionTab::DRAGONS);
        });
    }
    InitCommon(dragonId, stackController, playerManager, localization, isCutsceneEnabled);
}

void DragonNamePopup::InitFromDetailView(int dragonId, const StackRef& stackController,
                                         const Ref<PlayerManager>& playerManager, const LocalizationRef& localization,
                                         Callback<> closeAction) {
    IsOnTop = false;
    IsFullScreen = false;
    // The caller's action takes the place of opening the dragons' list. InitCommon gets false for
    // the cutscene, because OnClose skips this callback during one.
    ShowMissionsPopup = std::move(closeAction);
    InitCommon(dragonId, stackController, playerManager, localization, false);
}

void DragonNamePopup::InitCommon(int dragonId, const StackRef& stackController, const Ref<PlayerManager>& playerManager,
                                 const LocalizationRef& localization, bool isCutsceneEnabled) {
    // OnStart finds the dragon through _dragonId and _playerManager, so they are stored before the
    // popup is pushed.
    _dragonId = dragonId;
    _playerManager = playerManager;
    _localization = localization;
    _isCutsceneEnabled = isCutsceneEnabled;
    _mapManager = playerManager->MapManager;
    _trackManager = playerManager->TrackManager;
    PushOn(stackController);

    if (const Ref<DragonTypeModel> type = playerManager->ConfigModel->Dragons->GetDragonTypeById(dragonId)) {
        Add3DContainer(_dragonPoint->Entity());
        if (const Ref<VelderEntity> dragon =
                DragonUIUtils::PlaceDragon3D(type, _dragonPoint, _dragonPoint->Entity()->Layer(), "Idle2")) {
            // Seen over its place on the stage, as large as a picture there.
            dragon->AddComponent<UI3DPlacement>();
        }
    } else {
        // An unknown type leaves the popup open without a 3D dragon.
        Debug::LogError("There is no dragon type " + std::to_string(dragonId) + " to name");
    }
}

void DragonNamePopup::OnStart() {
    DragonPopup::OnStart();
    if (const Ref<DragonModel> dragon = Dragon()) {
        // Kept so that OnRename can tell a changed name from the offered one. If the dragon is not
        // owned, it stays empty and whatever is typed counts as a change.
        _previousName = dragon->DragonName;
        _inputField->SetText(_previousName);
    }
}

void DragonNamePopup::OnRename() {
    const std::string& name = _inputField->Text();
    const Ref<PlayerManager> playerManager = _playerManager;
    // An empty name only brings up a notification; the popup stays open for another try.
    if (name.empty()) {
        const Ref<Tessaro::Locale::Localization> localization = _localization;
        playerManager->NotificationInGameManager->ShowNotification(localization->Get("LID_EMPTY_DRAGON_NAME"));
        return;
    }
    // The offered name taken as it stands is not one of the player's own: it follows the language.
    if (const Ref<DragonModel> dragon = Dragon(); dragon && name != _previousName) {
        dragon->SetName(name);
    }
    // Tracking happens for an unchanged name too, with the flag telling the cases apart. If "Luna"
    // was offered, confirming "Luna" skips SetName and sends false, while "Nova" is stored and
    // sends true.
    if (const Ref<TrackManager> tracker = _trackManager) {
        tracker->DragonRename(_dragonId, name != _previousName);
    }
    OnClose();
}

void DragonNamePopup::OnClose() {
    // The popup is popped first, because ShowMissionsPopup may hand the same stack to the next
    // popup, which must not be the one removed.
    DragonPopup::OnClose();
    const Ref<PlayerManager> playerManager = _playerManager;
    if (!playerManager) {
        return;
    }
    // During a cutscene the sound, the follow-up popup and the tutorial check are all left out.
    // Otherwise the check comes after the callback has run.
    if (!_isCutsceneEnabled) {
        playerManager->AudioManager->PlaySound("btn_main");
        ShowMissionsPopup();
        playerManager->TutorialManager->CheckSpecificTutorial(kTutorialAfterHatching);
    }
    // This applies with or without a cutscene: at level 2 the HUD callback runs, at level 3 it
    // does not.
    if (PlayerLevel() <= kLastIntroLevel) {
        DisableMapHUD();
    }
}

int DragonNamePopup::PlayerLevel() const {
    // The manager is used unchecked, so callers must know it is alive; OnClose tests it
    // beforehand.
    const Ref<PlayerManager> playerManager = _playerManager;
    return playerManager->PlayerModel->Level;
}

// Looks the dragon up anew on each call. An empty result means either that the manager is gone or
// that the player does not own this dragon, so callers check it.
Ref<DragonModel> DragonNamePopup::Dragon() const {
    const Ref<PlayerManager> playerManager = _playerManager;
    if (!playerManager) {
        return nullptr;
    }
    return playerManager->PlayerModel->Dragons->GetDragonById(_dragonId);
}
