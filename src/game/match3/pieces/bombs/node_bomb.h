#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"

#include <vector>

class HitContext;
class StrikeEffect;

/// The colour bomb: it takes every piece of one colour off the board. Swapped with another special piece it first
/// turns each of them into a copy of that piece and sets the copies off from the top row down; swapped with another
/// colour bomb it clears everything that can be destroyed.
class NodeBomb : public IChip, public IBomb, public INoHideAfterMixing, public IMixable, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<NodeBomb>& type);

    void Initialize() override;
    void Explode() override;
    /// Its mixing without a partner, on a colour of its own choice.
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 5; }
    int GetMixingLogicPriority() const override { return mixingPriority; }
    Velder::Routine Mixing(Velder::Ref<IChip> secondChip) override;
    /// The cells that it strikes, its own among them when that qualifies.
    virtual std::vector<Velder::Ref<Slot>> GetTargets(const Velder::Ref<IChip>& secondChip);
    /// Hits the cells in order, a little apart when they hold copies of a piece.
    Velder::Routine DestroyTargets(std::vector<Velder::Ref<Slot>> targets, Velder::Ref<IChip> bombReference,
                                   Velder::Ref<HitContext> hitContext);

    int mixingPriority = 0;
    /// Flies to each target.
    Velder::Ref<StrikeEffect> rocketEffect;
    /// The copies that a line rocket partner leaves, one or the other at random on each target.
    Velder::Ref<IChip> horizontalGrayBomb;
    Velder::Ref<IChip> verticalGrayBomb;
    /// Shown on the bomb while it leads a mix with a partner.
    Velder::Ref<IEffect> activationEffect;
    /// Sticks to each target chip once its strike has arrived.
    Velder::Ref<IEffect> activationChipEffect;
    /// Bursts on each target as it is hit.
    Velder::Ref<IEffect> destroyingChipEffect;
    /// The colour being destroyed.
    ItemColor targetColor = ItemColor::Unknown;

private:
    /// The strike has reached the cell: a copy of the partner takes the chip's place, and the chip flashes.
    void OnStrikeReached(const Velder::Ref<Slot>& target, bool partnerIsRocket);
    /// The same, once the swap that runs through the cell has ended.
    Velder::Routine ReachAfterSwap(Velder::Ref<Slot> target, bool partnerIsRocket);
    void ChooseTargetColor(const Velder::Ref<IChip>& secondChip);
    Velder::Ref<IChip> PieceToCopy(const Velder::Ref<IChip>& secondChip) const;
    void LaunchStrike(const Velder::Ref<Slot>& target, int index, int count, bool partnerIsRocket);
    void ClearActivationEffects();

    Velder::Ref<IEffect> _activationEffect;
    std::vector<Velder::Ref<IEffect>> _chipActivationEffectList;
    /// Shared by the routine and the strikes' arrivals: a rocket partner changes it for every target.
    Velder::Ref<IChip> _bombReference;
};
