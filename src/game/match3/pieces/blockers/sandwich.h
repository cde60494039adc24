#pragma once

#include "game/match3/board/contents/i_slot_content.h"

/// A layered block that nothing passes; linked ones break together.
class Sandwich : public IBlock, public ILayered, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Sandwich>& type);
};
