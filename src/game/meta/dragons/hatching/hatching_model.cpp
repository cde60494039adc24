/*
 * Holds one egg as a dragon id with a start and a finish time, and works out its state from the
 * finish and the clock on each call. Starting and collecting write all the fields together, while
 * the two shortcuts move only the finish.
 */
#include "game/meta/dragons/hatching/hatching_model.h"

#include "framework/core/time/time_utils.h"

using namespace Velder;
using Tessaro::Utils::TimeUtils::Timestamp;

namespace {

constexpr std::int64_t kFastForwardSeconds = 10;

} // namespace

HatchingModel::HatchingModel() : TimestampStartHatching(Timestamp()) {}

Ref<HatchingModel> HatchingModel::Init(std::int64_t timestampFinish, int dragonId) {
    TimestampStartHatching = Timestamp();
    TimestampFinishHatching = timestampFinish;
    HatchingDragonId = dragonId;
    HoldsUnknownDragon = false;
    return Ref<HatchingModel>(this);
}

HatchingModel::HatchingStateEnum HatchingModel::HatchingState() const {
    if (HoldsUnknownDragon) {
        return HatchingStateEnum::EMPTY;
    }
    if (Timestamp() < TimestampFinishHatching) {
        // The finish second itself is already ready: with a finish of 1000, 999 is still hatching
        // and 1000 is not.
        return HatchingStateEnum::HATCHING;
    }
    return TimestampFinishHatching != kTimestampInvalid ? HatchingStateEnum::PENDING_TO_COLLECT
                                                        : HatchingStateEnum::EMPTY;
}

void HatchingModel::HatchDragon(int dragonId, std::int64_t timestampEnd) {
    TimestampStartHatching = Timestamp();
    TimestampFinishHatching = timestampEnd;
    HatchingDragonId = dragonId;
    HoldsUnknownDragon = false;
}

void HatchingModel::CollectHatching() {
    HatchingDragonId = kDragonIdInvalid;
    TimestampStartHatching = kTimestampInvalid;
    TimestampFinishHatching = kTimestampInvalid;
    HoldsUnknownDragon = false;
}

// Call it only while an egg is there, since it sets a finish time in any state.
void HatchingModel::SpeedUpHatching() {
    TimestampFinishHatching = Timestamp();
}

void HatchingModel::FastForward() {
    // An empty hatchery stays empty. An egg that is already ready goes back to hatching for ten
    // seconds.
    if (TimestampFinishHatching > kTimestampInvalid) {
        TimestampFinishHatching = Timestamp() + kFastForwardSeconds;
    }
}
