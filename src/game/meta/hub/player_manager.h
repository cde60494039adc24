#pragma once

#include "framework/core/scheduling/updateable.h"
#include "game/meta/levels/match3_objective_type.h"
#include "game/meta/model/game_model.h"

#include <cstdint>
#include <optional>
#include <string>

class AudioManager;
class BoostersManager;
class BreedingManager;
class CoinsManager;
class ExtraMovesManager;
class FoodManager;
class GameLoader;
class GameNotificationManager;
class GlobalPerSessionDataManager;
class HatchingManager;
class LivesManager;
class MapCoreManager;
class MapManager;
class NewsManager;
class NotificationInGameManager;
class PrivateSemidurableManager;
class ResourcePool;
class SemidurablesManager;
class TrackManager;
class TutorialManager;
class UnlockFeaturesManager;
class ZarnStoreManager;
enum class LocalCopy;

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Dependency {
class IResolutionContainer;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

/// The hub of the meta game: it creates, ticks and hands out the feature managers, and keeps the books of each level.
/// The game model must be loaded before it is first resolved.
class PlayerManager final : public Velder::Object, public Tessaro::Utils::IUpdateable, public Tessaro::IDisposable {
public:
    /// The goals of the running level. The names and the amounts run in parallel.
    struct GoalStatus {
        std::vector<std::string> Names;
        /// What is still to collect, as the counters show it.
        std::vector<std::string> Requirements;
        /// Shorter than the names when some goals have no objective type.
        std::vector<Match3ObjectiveType> Types;
    };

    explicit PlayerManager(Tessaro::Dependency::IResolutionContainer& services);

    void Update() override;
    void Dispose() override;

    bool IsCoreDragons() const { return ABResults->IsCoreDragons(); }
    std::string CurrentCoreScene() const;

    void AddResources(const ResourcePool& resources, const std::string& category, const std::string& subcategory,
                      const std::string& reference);
    void RemoveResources(const ResourcePool& resources, const std::string& category, const std::string& subcategory,
                         const std::string& reference);
    void ResetWorldState();

    /// At the first move.
    void StartPlaying(int level, const std::string& origin);
    void FinishPlaying(int level, const std::string& result, bool consumeLiveIfItsNeeded);
    /// Has the device keep the running level as won before its rewards are paid (`GameLoader::KeepWonLevel`), and
    /// with it, until the level's end is recorded, what that end does to the attempts, the streak and the analytics.
    void KeepWonLevel(int level, const ResourcePool& rewards);
    /// Saves the player and sends it now (`GameLoader::Sync`), for a change that the player would not expect to lose
    /// if the game were stopped before the next automatic save, such as a breeding started or a dragon hatched.
    void SyncProgress() const;
    /// Records a gift taken from the news inbox into the player, as what it pays: a copy of the player that wins over
    /// another, as one played offline to a higher level, takes it in when it lacks it. Returns false, and records
    /// nothing, when the player holds it already, as one taken in so from another copy: it is not to be paid again.
    bool KeepGift(const std::string& messageId, const ResourcePool& reward);
    static GoalStatus GetGoalStatus();
    /// Takes the dragons map's selection off its building; the story map has none.
    void DeselectMapBuilding() const;

    // In order of creation: a manager may take those before it from the hub. None is ever replaced.
    Velder::Weak<::PlayerModel> PlayerModel;
    Velder::Weak<::ConfigModel> ConfigModel;
    Velder::Ref<GameModel::ABResolutions> ABResults;
    Velder::Weak<::GameLoader> GameLoader;
    Velder::Weak<::TrackManager> TrackManager;
    Velder::Ref<::GlobalPerSessionDataManager> GlobalPerSessionDataManager;
    Velder::Ref<::NotificationInGameManager> NotificationInGameManager;
    Velder::Ref<::SemidurablesManager> SemidurablesManager;
    Velder::Ref<::LivesManager> LivesManager;
    Velder::Ref<::CoinsManager> CoinsManager;
    Velder::Ref<::FoodManager> FoodManager;
    Velder::Ref<::BoostersManager> BoostersManager;
    Velder::Ref<::ExtraMovesManager> ExtraMovesManager;
    Velder::Ref<::UnlockFeaturesManager> UnlockFeaturesManager;
    Velder::Ref<::MapManager> MapManager;
    Velder::Ref<::MapCoreManager> MapCoreManager;
    Velder::Ref<::HatchingManager> HatchingManager;
    Velder::Ref<::BreedingManager> BreedingManager;
    Velder::Ref<::TutorialManager> TutorialManager;
    Velder::Ref<ZarnStoreManager> StoreManager;
    Velder::Ref<GameNotificationManager> NotificationManager;
    Velder::Ref<::AudioManager> AudioManager;

private:
    void CreateManagers(Tessaro::Dependency::IResolutionContainer& services);
    void TrackResources(const ResourcePool& resources, int sign, const std::string& category,
                        const std::string& subcategory, const std::string& reference);
    void CheckPreviousMatch3();
    /// Whether the device holds the reports of won levels' ends until the backend has had them.
    bool KeepsLevelEnds() const;
    /// Sends again the ends of won levels that an earlier run was stopped before it saw reach the backend.
    void SendUnsentLevelEnds();
    /// Sends a won level's end, which the device holds until the backend has it.
    void SendLevelEnd(const Velder::Ref<Tessaro::Attributes::AttrDic>& report);
    void StartLevel(int level, const std::string& origin);
    void TrackLevelEnd(int level, const std::string& result);
    void OnWillGoBackground();
    /// After longer than the configured restart time away, the game is loaded again.
    void OnWasOnBackground();
    void OnSavingFailed(LocalCopy copy);

    Velder::Weak<Tessaro::Utils::IUpdateScheduler> _scheduler;
    Velder::Weak<Tessaro::AppEvents::IAppEvents> _appEvents;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    /// When the application last went to the background, until it comes back; none while this hub has not seen it go.
    std::optional<std::int64_t> _backgroundTimestamp;
    /// From a level's start to its end.
    bool _levelEndPending = false;
    Velder::Ref<PrivateSemidurableManager> _semidurables;
};
