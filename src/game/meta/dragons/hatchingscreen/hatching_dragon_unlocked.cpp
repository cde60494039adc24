/*
 * Fills the claim panel from a dragon's type and keeps none of what it is given. The name and
 * description labels must be assigned; the timed item's container and label may be missing, and so
 * may the collection in which the item is looked up.
 */
#include "game/meta/dragons/hatchingscreen/hatching_dragon_unlocked.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"

using namespace Velder;

VELDER_REGISTER(HatchingDragonUnlocked);

void HatchingDragonUnlocked::Describe(TypeBuilder<HatchingDragonUnlocked>& type) {
    type.Field("_nameLabel", &HatchingDragonUnlocked::_nameLabel);
    type.Field("_descriptionLabel", &HatchingDragonUnlocked::_descriptionLabel);
    type.Field("_elementPrefab", &HatchingDragonUnlocked::_elementPrefab);
    type.Field("_elementsLayout", &HatchingDragonUnlocked::_elementsLayout);
    type.Field("_atlas", &HatchingDragonUnlocked::_atlas);
    type.Field("_containerSemidurable", &HatchingDragonUnlocked::_containerSemidurable);
    type.Field("_semidurableTimeLabel", &HatchingDragonUnlocked::_semidurableTimeLabel);
}

void HatchingDragonUnlocked::InitScreen(const Ref<DragonTypeModel>& dragonType, const Ref<ElementsTypeModel>& elements,
                                        const Ref<SemidurableItemCollectionTypeModel>& semidurables,
                                        const Ref<Tessaro::Locale::Localization>& localization) {
    DragonUIUtils::CreateElementsInContainer(_elementsLayout, _elementPrefab, _atlas, dragonType, elements);
    _descriptionLabel->SetText(localization->Get(dragonType->Description));
    _nameLabel->SetText(localization->Get(dragonType->DragonName));

    Ref<SemidurableItemTypeModel> reward;
    // Only the first reward is presented: with the ids 12 and 15 the panel looks up 12. The list
    // is tested first because front() on an empty vector is undefined.
    if (!dragonType->SemidurableRewardsIds.empty() && semidurables) {
        reward = semidurables->GetSemidurableItemById(dragonType->SemidurableRewardsIds.front());
    }
    if (_containerSemidurable) {
        // Goes by the list of ids and not by the lookup, so a dragon without rewards hides the
        // container left on by an earlier one.
        _containerSemidurable->SetActive(!dragonType->SemidurableRewardsIds.empty());
    }
    if (reward && _semidurableTimeLabel) {
        _semidurableTimeLabel->SetText(Tessaro::Utils::TimeUtils::FormatTime(reward->CooldownSemidurable, false));
    }
}
