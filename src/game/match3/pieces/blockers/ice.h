#pragma once

#include "game/match3/board/contents/i_slot_content.h"

/// A sheet of ice over the chip; each hit takes a layer, and the chip under it still matches.
class Ice : public IBlock, public ILayered, public IColored, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Ice>& type);
};
