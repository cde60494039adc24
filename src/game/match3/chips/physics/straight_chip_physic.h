#pragma once

#include "game/match3/chips/physics/i_chip_physic.h"

/// Chips fall only along their cell's falling directions.
class StraightChipPhysic final : public IChipPhysic, public IDefault {
public:
    Velder::Ref<Slot> GetFallingSlot(const Velder::Ref<Slot>& currentSlot) override;
};
