/*
 * Keeps a breeding as a finish time and works out its state by comparing that with the clock, so
 * no timer has to run. A finish time of 0 marks the slot as empty. Init and BreedDragon fill the
 * slot, while SpeedUp and FastForward only move the finish.
 */
#include "game/meta/dragons/breeding/breeding_model.h"

#include "framework/core/time/time_utils.h"

using namespace Velder;
using Tessaro::Utils::TimeUtils::Timestamp;

namespace {

constexpr std::int64_t kFastForwardSeconds = 10;

} // namespace

BreedingModel::BreedingModel() : TimestampStartBreeding(Timestamp()) {}

// Refills this same object, so whoever already holds a reference to it sees the new values.
Ref<BreedingModel> BreedingModel::Init(std::int64_t timestampFinish, int dragonId, int parentDragonLeftId,
                                       int parentDragonRightId) {
    TimestampStartBreeding = Timestamp();
    TimestampFinishBreeding = timestampFinish;
    BreedingDragonId = dragonId;
    BreedingLeftParentDragonId = parentDragonLeftId;
    BreedingRightParentDragonId = parentDragonRightId;
    HoldsUnknownDragon = false;
    return Ref<BreedingModel>(this);
}

BreedingModel::BreedingStateEnum BreedingModel::BreedingState() const {
    // An unknown dragon reads as empty while its finish time stays set, which keeps the values for
    // saving.
    if (TimestampFinishBreeding == kTimestampInvalid || HoldsUnknownDragon) {
        return BreedingStateEnum::EMPTY;
    }
    // With a finish of 100, a clock of 99 gives BREEDING and 100 gives PENDING_TO_COLLECT; after
    // SpeedUp the egg is therefore ready at once.
    return Timestamp() < TimestampFinishBreeding ? BreedingStateEnum::BREEDING : BreedingStateEnum::PENDING_TO_COLLECT;
}

void BreedingModel::BreedDragon(int dragonId, int parentDragonLeftId, int parentDragonRightId,
                                std::int64_t timestampEnd) {
    BreedingDragonId = dragonId;
    TimestampStartBreeding = Timestamp();
    TimestampFinishBreeding = timestampEnd;
    BreedingLeftParentDragonId = parentDragonLeftId;
    BreedingRightParentDragonId = parentDragonRightId;
    HoldsUnknownDragon = false;
}

void BreedingModel::FinishBreed() {
    BreedingDragonId = kDragonIdInvalid;
    TimestampStartBreeding = kTimestampInvalid;
    TimestampFinishBreeding = kTimestampInvalid;
    HoldsUnknownDragon = false;
}

void BreedingModel::SpeedUp() {
    TimestampFinishBreeding = Timestamp();
}

void BreedingModel::FastForward() {
    // An empty slot must keep its 0, or a finish time set here would make it look like a breeding.
    if (TimestampFinishBreeding > kTimestampInvalid) {
        TimestampFinishBreeding = Timestamp() + kFastForwardSeconds;
    }
}
