/*
 * Opens on a stack with references to the player manager and the localization, and on request
 * closes itself and brings up the hatching screen in its place. Init must come before
 * OpenHatchingScreen, which hands what Init stored to the new screen.
 */
#include "game/meta/dragons/popups/hatching_busy_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;

VELDER_REGISTER(HatchingBusyPopup);

void HatchingBusyPopup::Describe(TypeBuilder<HatchingBusyPopup>& type) {
    type.Method("OpenHatchingScreen", &HatchingBusyPopup::OpenHatchingScreen);
}

void HatchingBusyPopup::Init(const Ref<PlayerManager>& playerManager, const StackRef& stackController,
                             const LocalizationRef& localization) {
    _playerManager = playerManager;
    _localization = localization;
    // The push comes last, so that both references are in place whatever the stack does with the
    // popup on receiving it.
    PushOn(stackController);
}

void HatchingBusyPopup::OpenHatchingScreen() {
    // Closing may release the popup: take what the hatchery needs first.
    const Ref<HatchingBusyPopup> self(this);
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    const Callback<> onGoToHatchery = OnGoToHatchery;
    OnClose();
    onGoToHatchery();
    PopupCreationUtils::CreateHatchingScreen()->Init(playerManager, localization);
}
