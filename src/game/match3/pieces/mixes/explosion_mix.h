#pragma once

#include "game/match3/kit/grid/int2.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"

/// Two rings around its centre cell, the near one first; it counts as one bomb of the session.
class ExplosionMix final : public IChipMix {
public:
    static void Describe(Velder::TypeBuilder<ExplosionMix>& type) {}

    void Initialize() override;
    void Prepare(const Velder::Ref<IChip>& firstChip, const Velder::Ref<IChip>& secondChip) override;
    Velder::Routine Destroying() override;

    int2 position;
};
