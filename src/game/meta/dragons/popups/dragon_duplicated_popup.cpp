/*
 * Fills a popup with the coins set for a duplicated dragon and with that dragon's portrait. Init
 * puts the popup on the stack and then fills it from the type model; the amount is only displayed,
 * and nothing here changes the player's balance.
 */
#include "game/meta/dragons/popups/dragon_duplicated_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;

VELDER_REGISTER(DragonDuplicatedPopup);

void DragonDuplicatedPopup::Describe(TypeBuilder<DragonDuplicatedPopup>& type) {
    // The strings are the names these members are registered under, and they do not follow a
    // rename of the C++ member.
    type.Field("_coinsLabel", &DragonDuplicatedPopup::_coinsLabel);
    type.Field("_portraitContainer", &DragonDuplicatedPopup::_portraitContainer);
    type.Method("Claim", &DragonDuplicatedPopup::Claim);
}

void DragonDuplicatedPopup::Init(const Ref<DragonTypeModel>& dragonTypeModel, const StackRef& stackController,
                                 const LocalizationRef& localization, const Ref<ElementsTypeModel>& elements) {
    PushOn(stackController);
    ShowDragonInfo(dragonTypeModel, localization, elements);
}

void DragonDuplicatedPopup::ShowDragonInfo(const Ref<DragonTypeModel>& dragonTypeModel,
                                           const LocalizationRef& localization,
                                           const Ref<ElementsTypeModel>& elements) {
    // The amount goes in as a parameter of the localized text, so each language decides where the
    // number stands.
    _coinsLabel->SetText(localization->GetWithParams("LID_AMOUNT_KEY", dragonTypeModel->DuplicatedCoins));
    // If no portrait could be created, the popup still opens with its coins label filled.
    if (const Ref<DragonPortraitComponent> portrait = DragonUIUtils::CreateDragonPortraitName(_portraitContainer)) {
        // The portrait carries the type's default name, not a name that the player gave to the
        // dragon already owned.
        portrait->InitDragonComponent(dragonTypeModel, ZarnTextUtils::GetDefaultDragonName(dragonTypeModel), elements,
                                      true, false, false, -1);
    }
}
