/*
 * Fills two small display cells: a reward of a completed island, and a dragon that a mission
 * requires. The reward cell has two entry points that share the same image and texts, one for an
 * amount and one for a duration. Each of them sets the visibility of both texts, so the cell can
 * switch from one kind to the other.
 */
#include "game/meta/missions/cells/mission_side_cells.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/time/time_utils.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/economy/resources/resource_type.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"
#include "game/meta/widgets/semidurable_ui_utils.h"

using namespace Velder;

void RewardIslandCompleteCell::Describe(TypeBuilder<RewardIslandCompleteCell>& type) {
    type.Field("rewardImage", &RewardIslandCompleteCell::_rewardImage);
    type.Field("textPro", &RewardIslandCompleteCell::_textPro);
    type.Field("infiniteText", &RewardIslandCompleteCell::_infiniteText);
    type.Field("spriteAtlas", &RewardIslandCompleteCell::_spriteAtlas);
}
VELDER_REGISTER(RewardIslandCompleteCell);

// Writes the amount as a count, so 5 reads "x5". Without a resource type the image keeps its
// sprite while the text is still set.
void RewardIslandCompleteCell::InitResource(const Ref<ResourceType>& resourceType, int amount) {
    if (_rewardImage && resourceType) {
        _rewardImage->SetSprite(SemidurableUIUtils::SpriteNamed(_spriteAtlas, resourceType->ImageResource));
    }
    // Hidden here because InitSemidurableItem turns it on, and a cell used for a timed item before
    // would go on showing it.
    if (_infiniteText) {
        _infiniteText->Entity()->SetActive(false);
    }
    _textPro->Entity()->SetActive(true);
    _textPro->SetText("x" + std::to_string(amount));
}

// Looks for the icon in the atlas first and in the resources second, then writes the item's
// duration where a resource would have its amount.
void RewardIslandCompleteCell::InitSemidurableItem(const Ref<ConfigModel>& configModel,
                                                   const Ref<SemidurableItemTypeModel>& semidurableItemTypeModel) {
    if (_rewardImage) {
        Ref<Sprite> sprite =
            SemidurableUIUtils::GetImageFromSemidurable(configModel, _spriteAtlas, semidurableItemTypeModel);
        // As in the shop: a timed item that the atlas lacks shows its resource's own icon, not a blank square.
        if (!sprite && semidurableItemTypeModel) {
            // An item with the key "Abc" is looked up as "RES_Abc".
            sprite = Resources::Load<Sprite>("RES_" + semidurableItemTypeModel->SemidurableKey);
        }
        _rewardImage->SetSprite(sprite);
    }
    if (_infiniteText) {
        _infiniteText->Entity()->SetActive(true);
    }
    _textPro->Entity()->SetActive(true);
    // A null item is shown with a duration of 0.
    _textPro->SetText(Tessaro::Utils::TimeUtils::FormatTime(
        static_cast<float>(semidurableItemTypeModel ? semidurableItemTypeModel->CooldownSemidurable : 0), false));
}

void DragonRequiredMissionCell::Describe(TypeBuilder<DragonRequiredMissionCell>& type) {
    type.Field("text", &DragonRequiredMissionCell::_text);
    type.Field("portrait", &DragonRequiredMissionCell::_portrait);
}
VELDER_REGISTER(DragonRequiredMissionCell);

// Each part is filled only where the cell has it, so a layout may leave out the portrait or the
// name.
void DragonRequiredMissionCell::InitDragonRequiredCell(const std::string& dragonPortrait,
                                                       const std::string& dragonName) {
    if (_portrait) {
        _portrait->SetSprite(DragonUIUtils::CreateDragonPortrait(dragonPortrait));
    }
    if (_text) {
        _text->SetText(dragonName);
    }
}
