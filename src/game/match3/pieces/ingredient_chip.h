#pragma once

#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/i_chip.h"

/// A piece that cannot be matched: the player brings it down to its holder, where it is collected.
class IngredientChip : public IChip, public IDestroyable, public INoDestroyAfterSwap {
public:
    static void Describe(Velder::TypeBuilder<IngredientChip>& type);
};
