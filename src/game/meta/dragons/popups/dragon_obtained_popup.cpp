/*
 * Presents a newly obtained dragon in 3D under its default name and, once claimed, sends it to the
 * map. Claim starts a routine that hides the popup's content, creates the dragon on the map,
 * waits, and then replaces this popup with the one for naming.
 */
#include "game/meta/dragons/popups/dragon_obtained_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/routine.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/widgets/ui_3d_placement.h"

using namespace Velder;

VELDER_REGISTER(DragonObtainedPopup);

void DragonObtainedPopup::Describe(TypeBuilder<DragonObtainedPopup>& type) {
    type.Field("_container3D", &DragonObtainedPopup::_container3D);
    type.Field("_screen", &DragonObtainedPopup::_screen);
    type.Field("_delayNamePopup", &DragonObtainedPopup::_delayNamePopup);
    type.Field("_containerBackground", &DragonObtainedPopup::_containerBackground);
    type.Field("_nameLabel", &DragonObtainedPopup::_nameLabel);
    type.Method("Claim", &DragonObtainedPopup::Claim);
}

void DragonObtainedPopup::Init(const Ref<PlayerManager>& playerManager, const Ref<DragonTypeModel>& dragonTypeModel,
                               const StackRef& stackController, const LocalizationRef& localization) {
    // ShowDragon reads _dragonType, so the fields are filled before it is called.
    _playerManager = playerManager;
    _dragonType = dragonTypeModel;
    _localization = localization;
    PushOn(stackController);
    ShowDragon();
}

void DragonObtainedPopup::ShowDragon() {
    Add3DContainer(_container3D);
    if (const Ref<VelderEntity> dragon =
            DragonUIUtils::PlaceDragon3D(_dragonType, _container3D->GetTransform(), _container3D->Layer(), "Idle2")) {
        // Seen over its place on the stage, as large as a picture there.
        dragon->AddComponent<UI3DPlacement>();
    }
    // The name is set even when no 3D dragon could be placed.
    _nameLabel->SetText(ZarnTextUtils::GetDefaultDragonName(_dragonType));
}

void DragonObtainedPopup::Claim() {
    const Ref<PlayerManager> playerManager = _playerManager;
    playerManager->AudioManager->PlaySound("btn_main");
    playerManager->AudioManager->PlaySound("sfx_new_dragon");
    // Claim returns while the routine is still waiting; the popup closes only at the routine's
    // end.
    StartRoutine(SendDragonToMap());
}

Routine DragonObtainedPopup::SendDragonToMap() {
    // Only the content is hidden here. The popup itself stays on the stack through the wait, until
    // OnClose below.
    _screen->SetActive(false);
    _containerBackground->SetActive(false);
    const Ref<PlayerManager> playerManager = _playerManager;
    playerManager->MapManager->CreateDragonInMap(_dragonType->Id);
    // With a delay of 1.5, the naming popup follows one and a half seconds after the dragon was
    // put on the map.
    co_yield WaitSeconds{_delayNamePopup};

    // Copied into locals before OnClose, since leaving the stack can let go of this popup; the
    // call after it uses nothing but these locals.
    const Ref<Tessaro::GUIControl::UIStackController> stack = _stackController;
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    const int dragonId = _dragonType->Id;
    OnClose();
    // The last argument says that no cutscene is running, so closing the naming popup goes on to
    // the list of dragons.
    PopupCreationUtils::CreateDragonNamePopup()->Init(dragonId, stack, playerManager, localization, false);
}

void DragonObtainedPopup::OnClose() {
    DragonPopup::OnClose();
    // The manager is held weakly, so the sound is skipped if it has gone; the popup has left the
    // stack by then either way.
    if (const Ref<PlayerManager> playerManager = _playerManager) {
        playerManager->AudioManager->PlaySound("btn_main");
    }
}
