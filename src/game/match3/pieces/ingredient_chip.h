#pragma once

#include "game/match3/board/generators/generated_chip_controller.h"
#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

class SlotSettings;

/// A piece that cannot be matched: the player brings it down to its holder, where it is collected. Generators make
/// one now and then while the ingredients goal still wants them.
class IngredientChip : public IChip,
                       public IDestroyable,
                       public INoDestroyAfterSwap,
                       public IGeneratedWithCondition,
                       public IGoalExclusive {
public:
    static void Describe(Velder::TypeBuilder<IngredientChip>& type);

    /// A generator cell whose record lets it make ingredients.
    static bool IsTagVisible(const Velder::Ref<SlotSettings>& slot);

    /// Only a holder on its cell can take it; anything else leaves it whole.
    int Hit(const Velder::Ref<HitContext>& hit) override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 1; }
    bool GenerationCondition() override;
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const override;
};
