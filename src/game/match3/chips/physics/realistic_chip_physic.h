#pragma once

#include "game/match3/chips/physics/i_chip_physic.h"
#include "game/match3/kit/grid/side.h"

class ISlotModifier;
enum class PlayingMode;

/// Chips also slide diagonally past obstacles, into cells that no straight fall will fill.
class RealisticChipPhysic final : public IChipPhysic {
public:
    Velder::Ref<Slot> GetFallingSlot(const Velder::Ref<Slot>& currentSlot) override;
    void Initialize() override;
    void OnStartFalling(PlayingMode mode);

private:
    static bool GeneratorChecker(const Velder::Ref<ISlotModifier>& modifier);

    /// The diagonal cell, when the chip may slide there.
    Velder::Ref<Slot> CheckTarget(const Slot& slot, bool locked, Side directionSide, int offsetDirection,
                                  int margin) const;
    bool IsFedStraight(const Velder::Ref<Slot>& slot) const;

public:
    /// The cells that chips from the generators reach by straight falls, rebuilt whenever the board starts falling.
    std::vector<Velder::Ref<Slot>> straightSlots;
};
