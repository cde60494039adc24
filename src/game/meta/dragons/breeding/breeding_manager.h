#pragma once

#include "game/meta/dragons/breeding/breeding_events.h"

#include <vector>

class BreedingCalculator;
class ConfigModel;
class DragonTypeModel;
class HatchingManager;
class PlayerManager;
class PlayerModel;
class TrackManager;

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

/// Starts, times and collects a breeding, and says what a pair of dragons can give.
class BreedingManager final : public Velder::Object {
public:
    using DragonType = Velder::Ref<DragonTypeModel>;

    BreedingManager(const Velder::Weak<PlayerManager>& playerManager,
                    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher,
                    Velder::Weak<TrackManager> trackManager);

    BreedingModel::BreedingStateEnum BreedingState() const;
    bool IsBreedingEmpty() const { return BreedingState() == BreedingModel::BreedingStateEnum::EMPTY; }
    /// Whether the hatchery is free for it or not.
    bool IsEggReady() const { return _model->BreedingState() == BreedingModel::BreedingStateEnum::PENDING_TO_COLLECT; }
    int BreedingDragonId() const { return _model->HoldsUnknownDragon ? 0 : _model->BreedingDragonId; }
    int BreedingParentDragonLeftId() const { return _model->BreedingLeftParentDragonId; }
    int BreedingParentDragonRightId() const { return _model->BreedingRightParentDragonId; }
    std::int64_t TimestampBreedingFinish() const { return _model->TimestampFinishBreeding; }
    /// It passes 1 once the timer has run out.
    float GetPercentageCompleteBreeding() const;

    bool BatchHasBeenShown() const { return _model->BatchShown; }
    void BatchShown() { _model->BatchHasBeenShown(); }

    /// The slot must be empty. Gives the child, or none when this pair can have none.
    DragonType DoBreeding(int dragonId1, int dragonId2);
    void DoForceBreeding(const DragonType& dragonTypeModel, int dragonLeftId, int dragonRightId);
    /// Moves the ready egg into the hatchery, which must be empty.
    void CollectBreeding();
    /// The caller takes the price.
    void SpeedUpBreeding();
    void FastForwardBreedingAdmin() { _model->FastForward(); }
    /// Also brings a breeding's finish within its child's breeding time of now.
    void Update();

    /// Whatever the parents' levels, owned types first.
    std::vector<DragonType> GetPotentialResults(int dragonId1, int dragonId2);
    /// Those of the parents that would be proposed for the child being bred.
    std::vector<DragonType> GetPotentialResultsDragonBreed();
    void GetParentsFromDragon(const DragonType& dragonRequired, DragonType& dragonParentLeft,
                              DragonType& dragonParentRight) const;

    /// Owned types before the others.
    class BreedingResultsComparer {
    public:
        explicit BreedingResultsComparer(Velder::Weak<PlayerManager> playerManager)
            : _playerManager(std::move(playerManager)) {}

        /// Whether `left` goes before `right`.
        bool operator()(const DragonType& left, const DragonType& right) const;

    private:
        Velder::Weak<PlayerManager> _playerManager;
    };

private:
    void TrackBreedingStart(int dragon1, int dragon2, const DragonType& child) const;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<ConfigModel> _configModel;
    Velder::Weak<PlayerModel> _player;
    Velder::Ref<BreedingModel> _model;
    Velder::Weak<HatchingManager> _hatchingManager;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Weak<TrackManager> _trackManager;
    Velder::Ref<BreedingCalculator> _calculator;
    BreedingModel::BreedingStateEnum _breedingStatePrevious = BreedingModel::BreedingStateEnum::EMPTY;
};
