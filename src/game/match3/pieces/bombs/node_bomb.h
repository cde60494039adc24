#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"

/// The colour bomb: it takes every piece of one colour off the board.
class NodeBomb : public IChip, public IBomb, public INoHideAfterMixing, public IMixable, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<NodeBomb>& type);
};
