#pragma once

#include "game/match3/kit/grid/int2.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"

#include <vector>

class HitContext;
class Slot;

/// Four bands, five cells wide, that run three cells out from its centre in the straight directions, a step every
/// few hundredths of a second. A stone in the middle of a band ends that band.
class BigExplosionMix final : public IChipMix {
public:
    static void Describe(Velder::TypeBuilder<BigExplosionMix>& type) {}

    /// Hits the cell `offset` steps towards `offsetSide` from `coord`, unless it was hit already.
    static void Hit(int2 coord, int offset, Side offsetSide, std::vector<int2>& hitted,
                    const Velder::Ref<HitContext>& context);
    /// Top, right, bottom, left.
    static std::vector<Side> Sides();

    void Prepare(const Velder::Ref<IChip>& firstChip, const Velder::Ref<IChip>& secondChip) override;
    Velder::Routine Destroying() override;

    int2 position;

private:
    std::vector<Velder::Ref<Slot>> PlanGroup(const Velder::Ref<Slot>& centre) const;
};
