#pragma once

#include "engine/scene/routine.h"

class IChip;

/// A special piece that can be set off where it lies.
class IBomb {
public:
    virtual ~IBomb() = default;
    virtual void Explode() = 0;
};

/// A special piece that can lead a mix with the piece it was swapped with.
class IMixable {
public:
    virtual ~IMixable() = default;
    /// Of the two, the higher leads; on a tie the second of the swap.
    virtual int GetMixingLogicPriority() const = 0;
    virtual Velder::Routine Mixing(Velder::Ref<IChip> secondChip) = 0;
};
