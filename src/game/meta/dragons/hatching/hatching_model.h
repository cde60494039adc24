#pragma once

#include "engine/core/object.h"

/// The player's hatchery, which holds one egg. Its state follows from the clock.
class HatchingModel final : public Velder::Object {
public:
    enum class HatchingStateEnum { EMPTY, HATCHING, PENDING_TO_COLLECT };

    static constexpr std::int64_t kTimestampInvalid = 0;
    static constexpr int kDragonIdInvalid = 0;

    HatchingModel();

    Velder::Ref<HatchingModel> Init(std::int64_t timestampFinish, int dragonId);
    HatchingStateEnum HatchingState() const;
    void HatchDragon(int dragonId, std::int64_t timestampEnd);
    void CollectHatching();
    void SpeedUpHatching();
    /// Leaves ten seconds.
    void FastForward();
    void BatchHasBeenShown() { BatchShown = true; }
    void ResetBatch() { BatchShown = false; }

    /// Not saved: after a load it is the time of the load.
    std::int64_t TimestampStartHatching;
    std::int64_t TimestampFinishHatching = kTimestampInvalid;
    int HatchingDragonId = kDragonIdInvalid;
    /// Whether the player has looked at the hatchery since it last changed.
    bool BatchShown = false;
    /// The saved egg's type has left the configuration. The hatchery counts as empty, and is saved as it was.
    bool HoldsUnknownDragon = false;
};
