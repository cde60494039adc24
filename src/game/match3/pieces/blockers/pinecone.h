#pragma once

#include "game/match3/chips/i_chip.h"

/// A chip without colour that only its honey and blasts beside it break.
class Pinecone : public IChip, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<Pinecone>& type);
};
