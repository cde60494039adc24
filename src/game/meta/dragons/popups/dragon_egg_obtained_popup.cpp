#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"

using namespace Velder;

VELDER_REGISTER(DragonEggObtainedPopup);

void DragonEggObtainedPopup::Describe(TypeBuilder<DragonEggObtainedPopup>& type) {
    type.Field("_islandUnlockedTitle", &DragonEggObtainedPopup::_islandUnlockedTitle);
    type.Field("_islandUnlockedDescription", &DragonEggObtainedPopup::_islandUnlockedDescription);
    type.Field("_eggImage", &DragonEggObtainedPopup::_eggImage);
    type.Method("SkipDragonEgg", &DragonEggObtainedPopup::SkipDragonEgg);
}

void DragonEggObtainedPopup::Init(const StackRef& stackController, const Ref<PlayerManager>& playerManager,
                                  const Ref<DragonTypeModel>& dragonTypeModel, Callback<> receivedDragonCallback) {
    // A tutorial step may have shown the egg its own way: the egg is still received, without the popup.
    if (playerManager->GlobalPerSessionDataManager->Tutorials.NeedToSkipSendEggPopup) {
        receivedDragonCallback();
        Destroy(Entity());
        return;
    }
    _onReceiveDragon = std::move(receivedDragonCallback);
    _eggImage->SetSprite(DragonUIUtils::CreateEggShownAlone(dragonTypeModel));
    PushOn(stackController);
}

void DragonEggObtainedPopup::SetIslandElements(const Ref<IslandCoreTypeModel>& islandTypeModel) {
    SetIslandTexts(islandTypeModel, "LID_ISLAND_UNLOCKED_TITLE", "LID_ISLAND_UNLOCKED_DESCRIPTION");
}

void DragonEggObtainedPopup::SetIslandEggArrived(const Ref<IslandCoreTypeModel>& islandTypeModel) {
    SetIslandTexts(islandTypeModel, "LID_ISLAND_EGG_ARRIVED_TITLE", "LID_ISLAND_EGG_ARRIVED_DESCRIPTION");
}

void DragonEggObtainedPopup::SetIslandTexts(const Ref<IslandCoreTypeModel>& islandTypeModel,
                                            const std::string& titleKey, const std::string& descriptionKey) {
    const std::string islandName = ZarnTextUtils::GetText(islandTypeModel->NameCoreTID);
    // In the title and the sentence the island's name reads as one, as the cutscenes write names, so that a line does
    // not end inside it ("The dragons of Storm / Heights left you this egg.", "¡Nueva isla: Alturas / de la
    // Tormenta!"); a fitted title shrinks rather than part it. The map's own signs may still break it.
    std::string nameKeptWhole;
    for (const char character : islandName) {
        nameKeptWhole += character == ' ' ? std::string("\u00A0") : std::string(1, character);
    }
    // As keys, so that the labels keep these texts when they start and when the language changes.
    _islandUnlockedTitle->SetKey(titleKey, {nameKeptWhole});
    _islandUnlockedDescription->SetKey(descriptionKey, {nameKeptWhole});
}

void DragonEggObtainedPopup::OnClose() {
    DragonPopup::OnClose();
    _onReceiveDragon();
}
