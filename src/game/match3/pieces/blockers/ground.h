#pragma once

#include "game/match3/chips/i_chip.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

/// Earth in the chip's place, dug away layer by layer.
class Ground : public IChip,
               public INotInteractuable,
               public ILayered,
               public IDestroyable,
               public INeedToBeSetup,
               public IGoalExclusive {
public:
    static void Describe(Velder::TypeBuilder<Ground>& type);
};

/// Ground with gold in it, which only the gold goal counts.
class GoldBar : public Ground {
public:
    static void Describe(Velder::TypeBuilder<GoldBar>& type);
};
