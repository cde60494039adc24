/*
 * An ingredient ignores hits unless its cell carries an IngredientHolder, and new ones are let in
 * by the level's goal, the number already on the board and a random draw.
 */
#include "game/match3/pieces/ingredient_chip.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "game/match3/board/slot.h"
#include "game/match3/goals/ingredients_goal.h"
#include "game/match3/kit/tags/slot_tag_renderer_attribute.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/ingredient_holder.h"
#include "game/match3/session/session_info.h"

using namespace Velder;

VELDER_REGISTER(IngredientChip);

void IngredientChip::Describe(TypeBuilder<IngredientChip>& type) {
    type.Mark(SlotTagRendererAttribute(&IsTagVisible, 'I', ConsoleColor::Cyan));
}

bool IngredientChip::IsTagVisible(const Ref<SlotSettings>& slot) {
    const std::string key = Format(GeneratedWithCondition::keyFormat, "Ingredient");
    for (const Ref<SlotContent>& content : slot->content) {
        // The parameter must be present and exactly 1; a generator with a smaller share does not
        // show the tag.
        if (content->name == "Generator" && content->HasParameter(key) && content->Item(key)->Float == 1.0f) {
            return true;
        }
    }
    return false;
}

// Returns 0 without passing the hit on when the chip has no cell or the cell has no holder.
int IngredientChip::Hit(const Ref<HitContext>& hit) {
    if (!slot ||
        !slot->CheckModifier([](const Ref<ISlotModifier>& modifier) { return modifier.Is<IngredientHolder>(); })) {
        return 0;
    }
    return IChip::Hit(hit);
}

Routine IngredientChip::Destroying() {
    PlaySound("Destroying");
    PlayClip("Destroying");
    // Waits a single frame, not for the clip to end.
    co_yield NextFrame{};
}

bool IngredientChip::GenerationCondition() {
    if (!ISlotContent::rainbowLockers.empty()) {
        return false;
    }
    // Drawn before the goal is checked, so a refusal further down still uses up a random number;
    // moving it would shift the sequence for later draws.
    const float drawn = Random::Value();
    const Ref<SessionInfo>& session = SessionInfo::current;
    if (!session || !session->IsLevelGoal<IngredientsGoal>() || session->IsCompleteTarget<IngredientsGoal>()) {
        return false;
    }
    const int onBoard = static_cast<int>(ILiveContent::GetAll<IngredientChip>().size());
    // The lower limit decides: with an active count of 2 and a target of 5, two on the board
    // already refuse a third.
    if (onBoard >= IngredientsGoal::activeCount || onBoard >= IngredientsGoal::targetCount) {
        return false;
    }
    // With a value of 0.3, only draws below 0.3 let an ingredient in.
    return drawn < IngredientsGoal::generateRandomValue;
}

bool IngredientChip::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) const {
    return goal.Is<IngredientsGoal>();
}
