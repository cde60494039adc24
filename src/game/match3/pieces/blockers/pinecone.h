#pragma once

#include "game/match3/chips/i_chip.h"

/// A chip without colour that never matches. Only the honey around it, as it breaks, breaks it too.
class Pinecone : public IChip, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<Pinecone>& type);

    /// Passes only while the honey of its cell is breaking.
    int Hit(const Velder::Ref<HitContext>& hit) override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 1; }
};
