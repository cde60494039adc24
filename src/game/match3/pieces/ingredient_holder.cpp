/*
 * Collects an ingredient chip that comes to rest in this modifier's cell, and draws the holder
 * either alone or as part of a shared region. Initialize subscribes to three session signals and
 * OnKill drops them again; the landing and swap handlers both end in Collect. OnSetupByContentInfo
 * decides _hasSlotRenderer, and OnSetup, OnBoosterActive and DestroyHolder branch on it, so it has
 * to run before them.
 */
#include "game/match3/pieces/ingredient_holder.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/layers.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/goals/ingredients_goal.h"
#include "game/match3/kit/tags/slot_tag_renderer_attribute.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/ingredient_chip.h"
#include "game/match3/pieces/shared_region.h"
#include "game/match3/session/project.h"

using namespace Velder;

VELDER_REGISTER(IngredientHolder);

void IngredientHolder::Describe(TypeBuilder<IngredientHolder>& type) {
    type.Field("slotRenderer", &IngredientHolder::slotRenderer);
    type.Mark(SlotTagRendererAttribute(&IsTagVisible, 'I', ConsoleColor::Yellow));
}

bool IngredientHolder::IsTagVisible(const Ref<SlotSettings>& slot) {
    return slot->HasContent("IngredientHolder");
}

void IngredientHolder::Initialize() {
    ISlotModifier::Initialize();
    _layerTop = Layers::NameToLayer("GUILevel8");
    Project::onChipLand.Add(this, &IngredientHolder::OnChipLand);
    Project::onSwapSuccess.Add(this, &IngredientHolder::OnSwapSuccess);
    Project::onBoosterActive.Add(this, &IngredientHolder::OnBoosterActive);
}

// Mirrors Initialize: a handler added there and not removed here would still be called for a
// holder that has been killed.
void IngredientHolder::OnKill() {
    Project::onChipLand.Remove(this, &IngredientHolder::OnChipLand);
    Project::onSwapSuccess.Remove(this, &IngredientHolder::OnSwapSuccess);
    Project::onBoosterActive.Remove(this, &IngredientHolder::OnBoosterActive);
    ISlotModifier::OnKill();
}

bool IngredientHolder::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) const {
    return goal.Is<IngredientsGoal>();
}

void IngredientHolder::OnSetupByContentInfo(const Ref<Slot>& cell, const Ref<SlotContent>&) {
    _hasSlotRenderer = static_cast<bool>(slotRenderer);
    if (_hasSlotRenderer) {
        // With false, a region that already has its renderer is not redrawn for this holder; only
        // making the renderer draws it. OnSetup passes true and so redraws the region with the
        // cells set by then.
        StartRoutine(SharedRegion<IngredientHolder>::Creating(Ref<IngredientHolder>(this), false));
        return;
    }
    GetTransform()->SetLocalRotation(Quaternion::Euler(GetSideRotation(cell)));
    GetTransform()->SetLocalPosition({0, 0, -4});
}

void IngredientHolder::OnSetup(const Ref<Slot>&) {
    if (_hasSlotRenderer) {
        StartRoutine(SharedRegion<IngredientHolder>::Creating(Ref<IngredientHolder>(this), true));
    }
}

void IngredientHolder::DestroyHolder() {
    if (_hasSlotRenderer) {
        return;
    }
    if (slot) {
        slot->DetachContent(Ref<ISlotContent>(this));
    }
    Kill();
}

void IngredientHolder::OnChipLand(const Ref<Slot>& landed) {
    if (landed == slot && slot->Chip().Is<IngredientChip>()) {
        Collect();
    }
}

void IngredientHolder::OnSwapSuccess() {
    // The signal names no cell, so each holder checks its own after every successful swap.
    if (slot && slot->Chip().Is<IngredientChip>()) {
        Collect();
    }
}

void IngredientHolder::OnBoosterActive(bool) {
    if (!_hasSlotRenderer) {
        Entity()->SetLayerRecursively(_layerTop);
    }
}

void IngredientHolder::Collect() {
    const Ref<ISlotContent> ingredient = slot->Chip();
    const Ref<HitContext> hit = Make<HitContext>(slot, slot, HitReason::Reaction);
    // The hit comes before the detach because the ingredient yields only to a holder on its own
    // cell. The local reference makes sure that the piece detached is the one that was hit.
    ingredient->Hit(hit);
    slot->DetachContent(ingredient);
}
