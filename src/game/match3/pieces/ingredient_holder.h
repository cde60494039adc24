#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

/// The exit at the bottom of a column where ingredients are collected.
class IngredientHolder : public ISlotModifier, public IGoalExclusive, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<IngredientHolder>& type);

    /// Takes the exit off the board once no ingredient is wanted.
    void DestroyHolder();
};
