/*
 * Fills one portrait widget from a dragon type and the player's standing with it. A single call to
 * InitDragonComponent sets the picture, labels, element icons, star and tick, and sets them anew
 * each time, so a widget can be reused for another dragon. Whether the dragon is obtained decides
 * one material, which the portrait and its element icons share.
 */
#include "game/meta/dragons/widgets/dragon_portrait_component.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/elements_type_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;

VELDER_REGISTER(DragonPortraitComponent);

void DragonPortraitComponent::Describe(TypeBuilder<DragonPortraitComponent>& type) {
    type.Field("_portrait", &DragonPortraitComponent::_portrait);
    type.Field("_greyMaterial", &DragonPortraitComponent::_greyMaterial);
    type.Field("_atlas", &DragonPortraitComponent::_atlas);
    type.Field("_nameLabel", &DragonPortraitComponent::_nameLabel);
    type.Field("_levelLabel", &DragonPortraitComponent::_levelLabel);
    type.Field("_minLevelLabel", &DragonPortraitComponent::_minLevelLabel);
    type.Field("_elements", &DragonPortraitComponent::_elements);
    type.Field("_star", &DragonPortraitComponent::_star);
    type.Field("_tick", &DragonPortraitComponent::_tick);
}

void DragonPortraitComponent::InitDragonComponent(const Ref<DragonTypeModel>& dragonTypeModel,
                                                  const std::string& nameDragon, const Ref<ElementsTypeModel>& elements,
                                                  bool isObtained, bool needToShowStar, bool needToShowTick, int level,
                                                  int) {
    // The copy is kept, so later calls reuse it. With no grey material assigned it stays empty,
    // and a dragon not obtained is drawn with the same empty material as an obtained one.
    if (!_greyCopy && _greyMaterial) {
        _greyCopy = _greyMaterial->Copy();
    }
    // An obtained dragon gets an empty material on purpose: setting it replaces the grey one that
    // an earlier call may have left.
    const Ref<Material> look = isObtained ? Ref<Material>() : _greyCopy;

    _portrait->SetMaterial(look);
    _portrait->SetSprite(DragonUIUtils::CreateDragonPortrait(dragonTypeModel->AssetNamePortrait));
    _portrait->SetPreserveAspect(true);

    if (_nameLabel) {
        // An empty name hides the label, so no blank label stays active.
        _nameLabel->Entity()->SetActive(!nameDragon.empty());
        _nameLabel->SetText(nameDragon);
    }
    if (_levelLabel) {
        _levelLabel->Entity()->SetActive(level > 0);
        _levelLabel->SetText(ZarnTextUtils::GetLevelFormatted(level));
    }
    if (_minLevelLabel) {
        _minLevelLabel->Entity()->SetActive(level > 0);
        _minLevelLabel->SetText(ZarnTextUtils::GetMinRequiredLevelFormatted(level));
    }

    const std::vector<Element>& typeElements = dragonTypeModel->Elements;
    if (typeElements.size() > _elements.size()) {
        throw InvalidOperationException("The dragon portrait has room for " + std::to_string(_elements.size()) +
                                        " elements, and dragon " + std::to_string(dragonTypeModel->Id) + " has " +
                                        std::to_string(typeElements.size()));
    }
    // The loop runs over the slots and not over the dragon's elements, so that icons left from an
    // earlier dragon are hidden. With 3 slots and 2 elements, slots 0 and 1 are filled and slot 2
    // is switched off. The check above ensures that no element is left without a slot.
    for (std::size_t slot = 0; slot < _elements.size(); ++slot) {
        const Ref<Image>& icon = _elements[slot];
        icon->Entity()->SetActive(slot < typeElements.size());
        if (slot >= typeElements.size()) {
            continue;
        }
        icon->SetMaterial(look);
        const Ref<ElementTypeModel> element = elements->GetElementByType(typeElements[slot]);
        // Without an atlas or a config entry for the element, the sprite is cleared, so the icon
        // does not keep the one of the dragon shown before.
        icon->SetSprite(element && _atlas ? _atlas->GetSprite(element->IconName) : nullptr);
    }

    if (_star) {
        _star->SetActive(needToShowStar);
    }
    if (_tick) {
        _tick->SetActive(needToShowTick);
    }
}
