#pragma once

#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/kit/grid/int2.h"

#include <vector>

class HitContext;

/// The area bomb: it clears the five by five square around it, corners aside, in two waves outwards.
class GrayBomb : public IChip, public IBomb, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<GrayBomb>& type) {}

    /// The reach of a wave to both sides of its axis.
    static constexpr int offset = 1;
    /// Waves run while below this.
    static constexpr int maxStep = 3;

    /// Hits the cell `offset` steps towards `offsetSide` from `coord`, unless it was hit already.
    static void Hit(int2 coord, int offset, Side offsetSide, std::vector<int2>& hitted,
                    const Velder::Ref<HitContext>& context);
    /// Top, right, bottom, left.
    static std::vector<Side> Sides();

    void Initialize() override;
    void Explode() override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 3; }
};
