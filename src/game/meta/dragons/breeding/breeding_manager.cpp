/*
 * Runs the player's breeding slot: the calculator picks a child, the model stores it with a finish
 * time, and the state then follows from the clock. Update compares that state with the one of its
 * previous call to raise the finished event, so it has to be called regularly. Collecting hands
 * the child to the hatchery and frees the slot. Starting, collecting and speeding up sync the
 * progress only after the model has its new values.
 */
#include "game/meta/dragons/breeding/breeding_manager.h"

#include "engine/core/random.h"
#include "framework/core/time/time_utils.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/dragons/breeding/breeding_calculator.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Utils::TimeUtils::Timestamp;
using State = BreedingModel::BreedingStateEnum;

BreedingManager::BreedingManager(const Weak<PlayerManager>& playerManager,
                                 Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher,
                                 Weak<TrackManager> trackManager)
    : _playerManager(playerManager),
      _configModel(playerManager->ConfigModel),
      _player(playerManager->PlayerModel),
      _model(playerManager->PlayerModel->Breeding),
      _hatchingManager(playerManager->HatchingManager),
      _dispatcher(std::move(dispatcher)),
      _trackManager(std::move(trackManager)),
      _calculator(Make<BreedingCalculator>(playerManager)) {}

BreedingModel::BreedingStateEnum BreedingManager::BreedingState() const {
    const State state = _model->BreedingState();
    // A ready egg is reported as waiting while the hatchery is in use, so PENDING_TO_COLLECT from
    // here also means that CollectBreeding has room.
    if (state == State::PENDING_TO_COLLECT &&
        _hatchingManager->HatchingState() != HatchingModel::HatchingStateEnum::EMPTY) {
        return State::BREEDING_WAITING_HATCH_EMPTY;
    }
    return state;
}

float BreedingManager::GetPercentageCompleteBreeding() const {
    const Ref<DragonTypeModel> child = _configModel->Dragons->GetDragonTypeById(BreedingDragonId());
    // Without a child to time, an empty slot gives 0 and a filled one 1. The check also keeps a
    // breeding time of 0 out of the division below.
    if (!child || child->BreedingTime <= 0) {
        return IsBreedingEmpty() ? 0.0f : 1.0f;
    }
    // The subtraction is done on the integers, because a float is too coarse to hold a large
    // timestamp to the second. With a breeding time of 100 and 25 left the result is 0.75; 50 past
    // the finish it is 1.5.
    const auto remaining = static_cast<float>(_model->TimestampFinishBreeding - Timestamp());
    return 1.0f - remaining / static_cast<float>(child->BreedingTime);
}

BreedingManager::DragonType BreedingManager::DoBreeding(int dragonId1, int dragonId2) {
    _player->BreedingGUID = NewGuid();
    // GetDragonBreed chooses for the pair given here, so the two calls have to stay together and
    // in this order.
    _calculator->GeneratePermutations(dragonId1, dragonId2);
    const DragonType child = _calculator->GetDragonBreed();
    if (!child) {
        return nullptr;
    }
    _model->BreedDragon(child->Id, dragonId1, dragonId2, Timestamp() + child->BreedingTime);
    _model->ResetBatch();
    // Raised once the slot is filled, so that a listener reading the model finds the new child.
    _dispatcher->Raise(BreedingStartedEvent{child->Id});
    TrackBreedingStart(dragonId1, dragonId2, child);
    _playerManager->SyncProgress();
    return child;
}

// Takes the child as given, without asking the calculator whether these parents can have it. The
// model stores the parents, but the tracking gets 0 for both. The child must not be null.
void BreedingManager::DoForceBreeding(const DragonType& dragonTypeModel, int dragonLeftId, int dragonRightId) {
    _model->BreedDragon(dragonTypeModel->Id, dragonLeftId, dragonRightId, Timestamp() + dragonTypeModel->BreedingTime);
    _dispatcher->Raise(BreedingStartedEvent{dragonTypeModel->Id});
    _player->BreedingGUID = NewGuid();
    TrackBreedingStart(0, 0, dragonTypeModel);
    _playerManager->SyncProgress();
}

void BreedingManager::TrackBreedingStart(int dragon1, int dragon2, const DragonType& child) const {
    // The tracker is held weakly; when it is gone, the breeding goes on untracked.
    if (const Ref<TrackManager> tracker = _trackManager) {
        tracker->BreedingStart(dragon1, dragon2, child->Id, child->BreedingTime, _player->BreedingGUID);
    }
}

void BreedingManager::CollectBreeding() {
    // Read first, because FinishBreed resets the id and the event still needs it.
    const int childId = _model->BreedingDragonId;
    _hatchingManager->StartHatch(childId, true);
    _model->FinishBreed();
    _model->ResetBatch();
    _dispatcher->Raise(BreedingCollectEvent{childId});
    _playerManager->SyncProgress();
}

// Only moves the finish to now. The finished event comes from a later Update, which sees the state
// leave BREEDING.
void BreedingManager::SpeedUpBreeding() {
    _model->SpeedUp();
    _playerManager->SyncProgress();
}

void BreedingManager::Update() {
    // As an egg's hatching does, a breeding waits its child's breeding time at most, whatever the clock did.
    if (BreedingState() == State::BREEDING) {
        const Ref<ConfigModel> config = _configModel;
        const Ref<DragonTypeModel> child =
            config && config->Dragons ? config->Dragons->GetDragonTypeById(BreedingDragonId()) : nullptr;
        // If the clock is set back 3600 seconds at the start of a breeding of 600, 4200 would
        // remain; the finish is then pulled in to 600 from now. A finish that is already nearer
        // stays as it is.
        if (child && child->BreedingTime > 0) {
            _model->TimestampFinishBreeding =
                std::min(_model->TimestampFinishBreeding, Timestamp() + static_cast<std::int64_t>(child->BreedingTime));
        }
    }
    const State state = BreedingState();
    // Only the step out of BREEDING counts, so a breeding is announced once. The previous state
    // starts as EMPTY, so an egg that is already ready at the first Update raises no event.
    if (_breedingStatePrevious == State::BREEDING &&
        (state == State::PENDING_TO_COLLECT || state == State::BREEDING_WAITING_HATCH_EMPTY)) {
        _model->ResetBatch();
        _dispatcher->Raise(BreedingFinishedEvent{_model->BreedingDragonId, state});
        if (const Ref<TrackManager> tracker = _trackManager) {
            tracker->BreedingEnd(Timestamp() - _model->TimestampStartBreeding, _player->BreedingGUID,
                                 _model->BreedingDragonId);
        }
    }
    _breedingStatePrevious = state;
}

std::vector<BreedingManager::DragonType> BreedingManager::GetPotentialResults(int dragonId1, int dragonId2) {
    _calculator->GeneratePermutations(dragonId1, dragonId2);
    // A reference, so the calculator's own list is sorted. The sort is stable to keep the
    // calculator's order among types that are equally owned or not owned.
    std::vector<DragonType>& results = _calculator->PossibleDragonOutputsNoLevels;
    const BreedingResultsComparer comparer(_playerManager);
    std::ranges::stable_sort(results, comparer);
    // A copy: the calculator refills its own list with the next computation.
    return results;
}

// Works from parents that the calculator proposes for the child, not from those stored in the
// model, so the pair may differ from the one that was bred. It refills the calculator's lists as
// well.
std::vector<BreedingManager::DragonType> BreedingManager::GetPotentialResultsDragonBreed() {
    const DragonType child = _configModel->Dragons->GetDragonTypeById(BreedingDragonId());
    if (!child) {
        return {};
    }
    DragonType left;
    DragonType right;
    GetParentsFromDragon(child, left, right);
    return GetPotentialResults(left->Id, right->Id);
}

void BreedingManager::GetParentsFromDragon(const DragonType& dragonRequired, DragonType& dragonParentLeft,
                                           DragonType& dragonParentRight) const {
    _calculator->GetParentsFromDragon(dragonRequired, dragonParentLeft, dragonParentRight);
}

// True only for an obtained type against one that is not. Two alike are false both ways, which
// gives the strict weak ordering that the sort requires.
bool BreedingManager::BreedingResultsComparer::operator()(const DragonType& left, const DragonType& right) const {
    const Ref<MapManager> map = _playerManager->MapManager;
    return map->IsDragonObtained(left->Id) && !map->IsDragonObtained(right->Id);
}
