/*
 * Keeps the badge in step with the breeding manager, which it holds weakly. UpdateState takes the
 * manager and picks hearts or egg; Update then polls the state, writes the countdown while
 * breeding runs, and goes through UpdateState once more when breeding has ended. After that the
 * flag stops further polling.
 */
#include "game/meta/dragons/tooltips/breeding_tooltip_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/time/time_utils.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;
using namespace LocalizationKeys;
using Stage = BreedingModel::BreedingStateEnum;

VELDER_REGISTER(BreedingTooltipController);

void BreedingTooltipController::Describe(TypeBuilder<BreedingTooltipController>& type) {
    type.Field("heartsSprite", &BreedingTooltipController::heartsSprite);
}

void BreedingTooltipController::UpdateState(const Ref<BreedingManager>& breedingManager) {
    _breedingManager = breedingManager;
    if (!breedingManager) {
        return;
    }
    // Only PENDING_TO_COLLECT swaps the hearts for the badge image. In
    // BREEDING_WAITING_HATCH_EMPTY the hearts stay, though the text changes as it does for a
    // finished egg.
    const bool eggShown = breedingManager->BreedingState() == Stage::PENDING_TO_COLLECT;
    if (heartsSprite) {
        heartsSprite->SetActive(!eggShown);
    }
    if (_badgeImage) {
        _badgeImage->Entity()->SetActive(eggShown);
    }
}

void BreedingTooltipController::Update() {
    const Ref<BreedingManager> manager = _breedingManager;
    if (!manager || _isReadyToCollect) {
        return;
    }
    switch (manager->BreedingState()) {
    case Stage::BREEDING: {
        const std::int64_t remaining = manager->TimestampBreedingFinish() - Tessaro::Utils::TimeUtils::Timestamp();
        UpdateText(Tessaro::Utils::TimeUtils::FormatTime(static_cast<float>(remaining), true));
        break;
    }
    case Stage::PENDING_TO_COLLECT:
    case Stage::BREEDING_WAITING_HATCH_EMPTY:
        // Both finished stages set the flag, so the state and the text are written once and not on
        // every later Update.
        _isReadyToCollect = true;
        UpdateState(manager);
        UpdateText(ZarnTextUtils::GetText(kBreedTooltipKey));
        break;
    case Stage::EMPTY:
        break;
    }
}
