#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

/// Carpet under a cell, which spreads with matches and blasts.
class Carpet : public ISlotModifier, public INeedToBeSetup, public IGoalExclusive {
public:
    static void Describe(Velder::TypeBuilder<Carpet>& type);
};

/// A cell that the targeted carpet goal wants covered.
class CarpetHolder : public ISlotModifier, public IGoalExclusive, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<CarpetHolder>& type);
};
