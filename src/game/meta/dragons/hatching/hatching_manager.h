#pragma once

#include "game/meta/dragons/hatching/hatching_events.h"
#include "game/meta/dragons/hatching/hatching_model.h"

class ConfigModel;
class DragonTypeModel;
class PlayerManager;
class TrackManager;

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

/// Times the egg in the hatchery, and turns it into a new dragon or, for one that is owned already, into coins.
class HatchingManager final : public Velder::Object {
public:
    HatchingManager(Velder::Weak<ConfigModel> configModel, Velder::Weak<PlayerManager> playerManager,
                    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher,
                    Velder::Weak<TrackManager> trackManager);

    HatchingModel::HatchingStateEnum HatchingState() const { return _model->HatchingState(); }
    int HatchingDragonId() const { return _model->HoldsUnknownDragon ? 0 : _model->HatchingDragonId; }
    std::int64_t TimestampHatchingFinish() const { return _model->TimestampFinishHatching; }
    /// It passes 1 once the timer has run out.
    float GetPercentageCompleteHatching() const;

    bool BadgeHasBeenShown() const { return _model->BatchShown; }
    void BatchShown() { _model->BatchHasBeenShown(); }

    /// Replaces whatever egg is there. Without `refreshUI` the caller announces it later with `RefreshHatching`.
    void StartHatch(int dragonId, bool refreshUI);
    void RefreshHatching();
    /// The caller takes the price.
    void SpeedUpHatching();
    void FastForwardHatchingAdmin() { _model->FastForward(); }
    /// Does nothing unless an egg is ready. Says whether it was a duplicate.
    bool CollectEgg();
    /// The timed item that comes with a new dragon.
    void ReceiveSemidurable(const Velder::Ref<DragonTypeModel>& dragonType);
    /// Also brings an egg's finish within its dragon's hatching time of now.
    void Update();

private:
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<ConfigModel> _configModel;
    Velder::Ref<HatchingModel> _model;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Weak<TrackManager> _trackManager;
    HatchingModel::HatchingStateEnum _hatchingPreviousState = HatchingModel::HatchingStateEnum::EMPTY;
};
