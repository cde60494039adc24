#pragma once

#include "engine/core/object.h"
#include "framework/core/base/error.h"
#include "framework/core/scheduling/updateable.h"

#include <string>
#include <vector>

class GameModel;

namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::ServerEvents {
class IEventTracker;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::ServerEvents {
struct FunnelOperation;
}

/// The game's one source of analytics. It also adds the player's level and the configuration's version to every
/// event, whoever tracks it. Without a tracker it does nothing.
class TrackManager final : public Velder::Object, public Tessaro::Utils::IUpdateable {
public:
    static constexpr int kLastFunnelStep = 29999;
    static constexpr int kLevelFunnel = 40000;
    static constexpr const char* AttrKeyResourceCoins = "coins";
    static constexpr const char* InitialFunnel = "Technical";
    static constexpr const char* LevelsFunnel = "levels";

    struct LevelEndData {
        std::string Uuid;
        int Id = 0;
        std::string Result;
        int MovesLeft = 0;
        int ReshuffleCount = 0;
        int MovesPurchase = 0;
        std::vector<std::string> Names;
        std::vector<std::string> Lefts;
        int Airplanes = 0;
        int Rockets = 0;
        int Bombs = 0;
        int Discoballs = 0;
    };

    TrackManager(Velder::Weak<Tessaro::ServerEvents::IEventTracker> eventTracker,
                 Velder::Weak<Tessaro::Utils::IUpdateScheduler> scheduler, Velder::Weak<GameModel> gameModel);

    static std::string TrackResourceNameByResourcePoolName(const std::string& code);

    /// The last step sent of a funnel other than the first load's, starting from the one the player's state holds.
    /// It is kept in memory only.
    const std::string& LastStepFunnelSent() const { return _lastStepFunnelSent; }

    void TrackFunnel(const std::string& step, const std::string& type);
    /// Says whether the step was handed to the tracker.
    bool TrackFunnel(const Tessaro::ServerEvents::FunnelOperation& operation);
    /// `resourceName` is the pool's key, and `amount` is negative for spending.
    void TrackResource(const std::string& resourceName, int amount, int currentAmount, const std::string& category,
                       const std::string& subcategory, const std::string& itemReference, const std::string& boosterId);
    void SendInitialData();

    void LevelUp(int level);
    void LevelStart(const std::string& uuid, int id, int moves, const std::string& origin, int attemptCount,
                    int streakCount, const std::vector<std::string>& names,
                    const std::vector<std::string>& requirements);
    void LevelEnd(const LevelEndData& levelData);
    /// Whether what is tracked here reaches a backend that answers for it: not while tracking is off, nor while the
    /// player's state is not synchronised, which takes the game's events with it.
    bool ReachesBackend() const;
    /// The data of the "level.end" event that `LevelEnd` sends for the level, before the tracker adds its own.
    static Velder::Ref<Tessaro::Attributes::AttrDic> LevelEndEvent(const LevelEndData& levelData);
    /// The id of the level attempt whose end an event of `LevelEndEvent` reports.
    static std::string LevelEndAttempt(const Velder::Ref<Tessaro::Attributes::AttrDic>& event);
    /// Sends a level's end from data that `LevelEndEvent` made, with what `LevelEnd` sends before it. `answered` is
    /// called once the backend has had the event.
    void LevelEnd(const Velder::Ref<Tessaro::Attributes::AttrDic>& event, Tessaro::Base::ErrorDelegate answered = {});
    void OnLevelRated(int levelID, const std::string& rateResult, const std::string& uid);

    void BreedingStart(int dragon1, int dragon2, int dragonResult, int time, const std::string& uid);
    void BreedingEnd(std::int64_t time, const std::string& uid, int dragonResult);
    void HatchingStart(int dragonId, int time, const std::string& uid);
    void HatchingEnd(int dragonId, bool isDuplicate, const std::string& uid, std::int64_t time);
    void DragonObtain(int dragonId, const std::string& category, const std::string& subcategory);
    void DragonRename(int idDragon, bool nameIsChanged);

    void IslandComplete(int islandId);
    void ClickButton(const std::string& name);
    void NarrativeComplete(const std::string& name, int tapScreenNumber, std::int64_t duration, bool isSkipped);
    /// Between these two it counts the player's taps.
    void StartCinematic();
    void EndCinematic(const std::string& name, bool isSkipped);
    void Update() override;

private:
    void Track(const std::string& name, const Velder::Ref<Tessaro::Attributes::AttrDic>& data,
               Tessaro::Base::ErrorDelegate answered = {});
    void DefaultTracks(const Velder::Ref<Tessaro::Attributes::AttrDic>& data);

    Velder::Weak<Tessaro::ServerEvents::IEventTracker> _eventTracker;
    Velder::Weak<Tessaro::Utils::IUpdateScheduler> _scheduler;
    Velder::Weak<GameModel> _gameModel;
    std::string _lastStepFunnelSent;
    int _tapScreenNumber = 0;
    std::int64_t _cutsceneStartTS = 0;
};
