#pragma once

#include "game/match3/board/generators/generated_chip_controller.h"
#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/i_chip.h"

/// An obstacle that falls like a chip, cannot be matched, and breaks when a chip beside it is matched.
class DestroyableChip : public IChip,
                        public IDestroyable,
                        public IGeneratedWithProbability,
                        public INoDestroyAfterSwap {
public:
    void Initialize() override;
    void OnKill() override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 1; }

private:
    void OnChipDestroyed(const Velder::Ref<ISlotContent>& content);
};

/// The kind at which explosions stop.
class StoneChip final : public DestroyableChip, public IBlockSpecialPieceExplosion {};

/// The kind that the wish-cookie and exploding-target goals count.
class WishStoneChip final : public DestroyableChip {};
