#pragma once

#include "engine/core/object.h"

/// The player's breeding slot. Its state follows from the clock, so it runs on while the game is closed.
class BreedingModel final : public Velder::Object {
public:
    /// Only the manager tells the third from the last.
    enum class BreedingStateEnum { EMPTY, BREEDING, BREEDING_WAITING_HATCH_EMPTY, PENDING_TO_COLLECT };

    static constexpr std::int64_t kTimestampInvalid = 0;
    static constexpr int kDragonIdInvalid = 0;

    BreedingModel();

    Velder::Ref<BreedingModel> Init(std::int64_t timestampFinish, int dragonId, int parentDragonLeftId,
                                    int parentDragonRightId);
    BreedingStateEnum BreedingState() const;
    void BreedDragon(int dragonId, int parentDragonLeftId, int parentDragonRightId, std::int64_t timestampEnd);
    /// Empties the slot, but remembers the parents.
    void FinishBreed();
    void SpeedUp();
    /// Leaves ten seconds.
    void FastForward();
    void BatchHasBeenShown() { BatchShown = true; }
    void ResetBatch() { BatchShown = false; }

    /// Not saved: after a load it is the time of the load.
    std::int64_t TimestampStartBreeding;
    std::int64_t TimestampFinishBreeding = kTimestampInvalid;
    int BreedingDragonId = kDragonIdInvalid;
    int BreedingLeftParentDragonId = kDragonIdInvalid;
    int BreedingRightParentDragonId = kDragonIdInvalid;
    /// Whether the player has looked at the slot since it last changed.
    bool BatchShown = false;
    /// The saved egg's type has left the configuration. The slot counts as empty, and is saved as it was.
    bool HoldsUnknownDragon = false;
};
