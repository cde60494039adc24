#pragma once

#include "game/match3/board/contents/i_slot_content.h"

/// A lock around the chip, which keeps it in its cell until the lock breaks; the chip under it still matches.
class LiquoriceLock : public IBlock, public ILayered, public IColored, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<LiquoriceLock>& type);
};
