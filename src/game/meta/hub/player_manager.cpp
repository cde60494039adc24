/*
 * Builds the feature managers in the order their constructors depend on, ticks some of them each
 * frame, and keeps the record of every level attempt. An attempt opens in StartPlaying, may be
 * kept as won by KeepWonLevel before the rewards are paid, and closes in FinishPlaying. A win's
 * report is handed to the game loader before it is sent, while any other end goes straight to the
 * tracker. These steps share the attempt's identifier, held in the player model, and the pending
 * flag of the hub. The constructor also settles what an earlier run left open: a level still
 * marked as started, and win reports not yet answered.
 */
#include "game/meta/hub/player_manager.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type.h"
#include "engine/core/time.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/collections/native/native_utils.h"
#include "framework/core/dependency/resolution_container.h"
#include "framework/core/dependency/services.h"
#include "framework/core/restart/restarter.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/locale/localization.h"
#include "framework/purchase/i_game_purchase_store.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/board/slot.h"
#include "game/match3/goals/collection_goal.h"
#include "game/match3/goals/color_collection_goal.h"
#include "game/match3/goals/ingredients_goal.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/goals/special_goals.h"
#include "game/match3/pieces/blockers/gummy_bear.h"
#include "game/match3/session/session_info.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/currencies/food_manager.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/store/extra_moves_manager.h"
#include "game/meta/economy/store/zarn_store_manager.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/news/news_manager.h"
#include "game/meta/notifications/game_notification_manager.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/semidurables/semidurables_manager.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/unlocks/unlock_features_manager.h"

#include <algorithm>
#include <random>
#include <utility>

using namespace Velder;
using namespace Tessaro;

namespace {

constexpr const char* kSuccessResult = "Success";
constexpr const char* kKillAppResult = "KillApp";
/// Seconds in the background after which the game is loaded again on its return.
constexpr const char* kRestartTimeGlobal = "RESTART_TIME";

/// A fresh random identifier in its usual text form.
std::string NewGuid() {
    // Seeded once, on the first call, and then shared by later calls, so each identifier continues
    // one random sequence instead of starting a new one.
    static std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    // The text takes 8+4+4+4+12 hexadecimal digits and 4 dashes, 36 characters in all, and the
    // 37th byte holds the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>(high >> 16 & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// How one goal class is reported. A type of NONE means that the goal is reported by name and
// amount but adds nothing to the list of types.
struct GoalStatusRow {
    const char* Name;
    Match3ObjectiveType Type;
};

/// The goals that levels report, by class name.
const OrderedMap<std::string, GoalStatusRow>& GoalStatusTable() {
    using enum Match3ObjectiveType;
    // The keys must equal the names that the goals' runtime types give, since GetGoalStatus looks
    // them up by that name. A goal class without a row here is left out of the reports.
    // ColorCollectionGoal has NONE because its types are worked out for each colour.
    static const OrderedMap<std::string, GoalStatusRow> table = {
        {"ApplesGoal", {"ApplesGoal", APPLES}},
        {"CarpetGoal", {"CarpetGoal", CARPET}},
        {"TargetedCarpetGoal", {"TargetedCarpetGoal", TARGETED_CARPET}},
        {"CollectionGoal", {"CollectionGoal", NONE}},
        {"ColorCollectionGoal", {"ColorCollectionGoal", NONE}},
        {"CookieGoal", {"CookieGoal", NONE}},
        {"WishCookieGoal", {"WishCookieGoal", NONE}},
        {"GoldBarGoal", {"GoldBarGoal", GOLD}},
        {"GroundGoal", {"GroundGoal", GROUND}},
        {"GummyBearGoal", {"GummyBearGoal", BEARS}},
        {"IngredientsGoal", {"IngredientsGoal", ARTIFACT}},
        {"LiquoriceLockGoal", {"LiquoriceLockGoal", LIQUORICE_LOCK}},
        {"OilGoal", {"OilGoal", OIL}},
        {"PineconeGoal", {"PineconeGoal", PINECONE}},
        {"SandwichGoal", {"SandwichGoal", BOX}},
    };
    return table;
}

/// What the goal's counter on the level screen shows: the amount still to collect.
std::string CounterText(const Ref<ILevelGoal>& goal) {
    // A goal that is not a CollectionGoal, or whose counter has not been made, gives an empty
    // text. The caller still adds that text to the list, so the amounts stay in step with the
    // names.
    const Ref<CollectionGoal> collection = goal.As<CollectionGoal>();
    const Ref<TargetCounter> counter = collection ? collection->TargetCounter() : nullptr;
    if (!counter || !counter->counter) {
        return {};
    }
    // A reached goal shows its tick and hides its number, which still holds the last amount it counted down to.
    return counter->complete ? "0" : counter->counter->Text();
}

// Counts distinct bears by comparing references. A bear lying over four cells is met four times in
// the loop, but only the first meeting adds it, so it counts as one.
int GummyBearsOnTheBoard() {
    // A bear lies over several cells, and each of them holds it among its contents.
    std::vector<Ref<ISlotContent>> bears;
    for (const auto& [position, slot] : Slot::allActive) {
        for (const Ref<ISlotContent>& content : slot->Content()) {
            if (content.Is<GummyBear>() && std::ranges::find(bears, content) == bears.end()) {
                bears.push_back(content);
            }
        }
    }
    return static_cast<int>(bears.size());
}

/// What the goal still asks for, as the level screen shows it.
std::string Requirement(const Ref<ILevelGoal>& goal) {
    // These two kinds are tested before the general case because their amounts do not come from a
    // counter: bears are counted on the board, and ingredients come from a static count.
    if (goal.Is<GummyBearGoal>()) {
        return std::to_string(GummyBearsOnTheBoard());
    }
    if (goal.Is<IngredientsGoal>()) {
        return std::to_string(IngredientsGoal::targetCount);
    }
    return CounterText(goal);
}

/// The record of a level's end: the attempt, the running level's state and its goals' status.
TrackManager::LevelEndData LevelEndRecord(const PlayerModel& player, int level, const std::string& result) {
    // Reads the goals and the session as they are at the moment of the call, so it must run while
    // the level's state still stands. With no running session the names and amounts are empty, and
    // the moves and boosters keep the defaults of LevelEndData.
    const PlayerManager::GoalStatus status = PlayerManager::GetGoalStatus();
    TrackManager::LevelEndData data;
    data.Uuid = player.LevelGUID;
    data.Id = level;
    data.Result = result;
    if (const Ref<SessionInfo> session = SessionInfo::current) {
        data.MovesLeft = session->GetMovesCount();
        data.ReshuffleCount = session->reshuffleCount;
        data.MovesPurchase = session->GetMovesPurchasedCount();
        data.Airplanes = session->airplanesCount;
        data.Rockets = session->rocketCount;
        data.Bombs = session->bombCount;
        data.Discoballs = session->discoBallCount;
    }
    data.Names = status.Names;
    data.Lefts = status.Requirements;
    return data;
}

} // namespace

// The order matters here. The models come first because CreateManagers hands them on, and the
// managers come before the check of the previous level, which uses the lives manager. The
// scheduler and the events are joined after that, so no tick or callback can meet a manager that
// does not exist yet.
PlayerManager::PlayerManager(Dependency::IResolutionContainer& services) {
    const Ref<GameModel> gameModel = services.Resolve<GameModel>();
    // Throws before any manager is made or any event is joined, so a failed construction leaves
    // nothing to undo.
    if (!gameModel || !gameModel->Player || !gameModel->Config) {
        throw InvalidOperationException("The game model must be loaded before the player hub is made");
    }
    PlayerModel = gameModel->Player;
    ConfigModel = gameModel->Config;
    ABResults = gameModel->ABResults;
    GameLoader = services.Resolve<::GameLoader>();
    TrackManager = services.Resolve<::TrackManager>();
    CreateManagers(services);

    _scheduler = services.Resolve<Utils::IUpdateScheduler>();
    _appEvents = services.Resolve<AppEvents::IAppEvents>();
    _localization = services.Resolve<Locale::Localization>();
    CheckPreviousMatch3();
    SendUnsentLevelEnds();
    if (const Ref<::NewsManager> news = services.Resolve<::NewsManager>()) {
        news->ResendRemovals();
    }
    if (_scheduler) {
        // Unscaled time is asked for, so the ticks do not depend on the game's time scale.
        _scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
    if (_appEvents) {
        _appEvents->WillGoBackground().Add(0, {this, &PlayerManager::OnWillGoBackground});
        _appEvents->WasOnBackground().Add(0, {this, &PlayerManager::OnWasOnBackground});
    }
    if (const Ref<::GameLoader> loader = GameLoader) {
        // Joins the event first and asks for the present state afterwards. A failure from before
        // this hub existed raised its event with no one here to hear it, so it is reported by the
        // loop below.
        loader->SavingFailed.Add(this, &PlayerManager::OnSavingFailed);
        // The load has tried to keep its copies already.
        for (const LocalCopy copy : {LocalCopy::Game, LocalCopy::Player}) {
            if (loader->IsSavingFailing(copy)) {
                OnSavingFailed(copy);
            }
        }
    }
    if (PlayerModel->IsFirstLoading && TrackManager) {
        TrackManager->SendInitialData();
    }
}

// The hub passes itself to managers while it is still being built. Their constructors may
// therefore read from it only the models and the managers assigned above their own line, and
// moving a line up can hand a manager an empty reference.
void PlayerManager::CreateManagers(Dependency::IResolutionContainer& services) {
    const Ref<PlayerManager> self(this);
    const Ref<::ConfigModel> config = ConfigModel;
    const auto localization = services.Resolve<Locale::Localization>();
    const auto stack = services.Resolve<GUIControl::UIStackController>();
    const auto dispatcher = services.Resolve<ScriptEvents::IEventDispatcher>();
    const auto news = services.Resolve<::NewsManager>();
    const auto runner = services.Resolve<Utils::ICoroutineRunner>();
    const auto scheduler = services.Resolve<Utils::IUpdateScheduler>();
    const auto appEvents = services.Resolve<AppEvents::IAppEvents>();

    GlobalPerSessionDataManager = Make<::GlobalPerSessionDataManager>();
    NotificationInGameManager = Make<::NotificationInGameManager>(stack);
    // One object under two members: the hub ticks it through the private type, and the other
    // classes see it as SemidurablesManager.
    _semidurables = Make<PrivateSemidurableManager>(PlayerModel->SemidurableItemCollection, TrackManager);
    SemidurablesManager = _semidurables;
    LivesManager = Make<::LivesManager>(*this);
    CoinsManager = Make<::CoinsManager>(config, self, localization, stack, TrackManager);
    FoodManager = Make<::FoodManager>(self, TrackManager);
    BoostersManager = Make<::BoostersManager>(config, self);
    ExtraMovesManager = Make<::ExtraMovesManager>(config);
    UnlockFeaturesManager = Make<::UnlockFeaturesManager>(config, self);
    MapManager = Make<::MapManager>(self, stack, localization, UnlockFeaturesManager, news);
    MapCoreManager = Make<::MapCoreManager>(localization, stack, self, dispatcher, news, runner, scheduler);
    HatchingManager = Make<::HatchingManager>(config, self, dispatcher, TrackManager);
    BreedingManager = Make<::BreedingManager>(self, dispatcher, TrackManager);
    TutorialManager = Make<::TutorialManager>(config, self, stack, TrackManager, localization, GameLoader, dispatcher);
    StoreManager = Make<ZarnStoreManager>(services.Resolve<Purchase::IGamePurchaseStore>(), localization,
                                          NotificationInGameManager, config, self, appEvents);
    NotificationManager =
        Make<GameNotificationManager>(appEvents, services.Resolve<ServerSync::ICommandQueue>(), localization,
                                      LivesManager, runner, services.Resolve<Utils::INativeUtils>());
    AudioManager = Make<::AudioManager>(self);
    // The coins manager is made before the store, so it cannot take the store in its constructor
    // and receives it here, once both exist.
    CoinsManager->InitPurchaseStore(StoreManager);
}

// OnWasOnBackground compares the active scene with this name to tell whether the player is on the
// map and not in a level.
std::string PlayerManager::CurrentCoreScene() const {
    return IsCoreDragons() ? "DragonCoreScene" : "MainScene";
}

// The managers are used without a null check because the constructor joins the scheduler only
// after it has made them all. The player model is held weakly and is checked.
void PlayerManager::Update() {
    const float frameTime = Time::DeltaTime();
    HatchingManager->Update();
    BreedingManager->Update();
    TutorialManager->Update(frameTime);
    LivesManager->Update();
    _semidurables->Update();
    if (const Ref<::PlayerModel> player = PlayerModel; player && player->Buildings) {
        player->Buildings->LimitCollectionsTo(Tessaro::Utils::TimeUtils::Timestamp());
    }
}

// Undoes what the constructor joined: the scheduler, the two background events and the loader's
// event. Each callback is removed with the same object and method it was added with, so a handler
// added in the constructor needs its matching removal here.
void PlayerManager::Dispose() {
    TutorialManager->Dispose();
    if (MapManager) {
        MapManager->Dispose();
    }
    if (MapCoreManager) {
        MapCoreManager->Dispose();
    }
    if (_scheduler) {
        _scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    if (_appEvents) {
        _appEvents->WillGoBackground().Remove({this, &PlayerManager::OnWillGoBackground});
        _appEvents->WasOnBackground().Remove({this, &PlayerManager::OnWasOnBackground});
    }
    if (const Ref<::GameLoader> loader = GameLoader) {
        loader->SavingFailed.Remove(this, &PlayerManager::OnSavingFailed);
    }
}

// Called by the loader's event and also by the constructor, which needs the in-game notifications
// and the localization to be in place by then. Without a localization the English fallback is
// shown.
void PlayerManager::OnSavingFailed(LocalCopy copy) {
    // The log says why; the player must know too, or a restart offline loses what seemed kept. The server may not keep
    // it either, as the local one whose database lies on the same full disk: until the disk takes it, what the server
    // has not kept lives in this run alone. The texts kept on the device may be too old to hold these, and a full disk
    // keeps newer ones out.
    const bool progress = copy == LocalCopy::Player;
    const char* const key = progress ? LocalizationKeys::kSavingFailedKey : LocalizationKeys::kGameDataSavingFailedKey;
    const char* const fallback =
        progress
            ? "This device cannot keep your progress: its storage is full or locked. Until it can, what the server "
              "has not kept is lost when the game closes."
            : "This device cannot keep the latest game data: its storage is full or locked. Offline, the game "
              "starts with an older copy.";
    const Ref<Locale::Localization> localization = _localization;
    NotificationInGameManager->ShowNotification(localization ? localization->Get(key, std::string(fallback))
                                                             : fallback);
}

void PlayerManager::OnWillGoBackground() {
    _backgroundTimestamp = Utils::TimeUtils::Timestamp();
}

void PlayerManager::OnWasOnBackground() {
    // A hub made while the application was away, as a minimised window goes on loading, has no time away to count.
    if (!_backgroundTimestamp) {
        return;
    }
    // The exchange empties the timestamp as it is read, so a second return with no departure in
    // between stops at the check above and does not count the same absence twice.
    const std::int64_t seconds = Utils::TimeUtils::Timestamp() - *std::exchange(_backgroundTimestamp, std::nullopt);
    Debug::Log(std::to_string(seconds) + " OnWasOnBackground");
    // The limit itself still counts as a short absence. With a restart time of 600, leaving at
    // 1000 and returning at 1600 changes nothing, while returning at 1601 goes on to the scene
    // check.
    if (seconds <= ConfigModel->GetLongGlobal(kRestartTimeGlobal)) {
        return;
    }
    // Announcing the restart stops the command queue, so the game is loaded again from the first scene, whose load
    // starts the queue anew. A level in play, or a load still under way, would lose what the player has done there:
    // then the game comes back as it was.
    if (SceneManager::IsLoading() || SceneManager::ActiveScene().name != CurrentCoreScene()) {
        return;
    }
    // The restarter is preferred, and the application events serve only when none is registered.
    // With neither of them the game simply goes on.
    if (const Ref<Restart::IRestarter> restarter = Dependency::Services::Resolve<Restart::IRestarter>()) {
        restarter->RestartGame();
    } else if (const Ref<AppEvents::IAppEvents> appEvents = _appEvents) {
        appEvents->RestartGame();
    }
}

void PlayerManager::AddResources(const ResourcePool& resources, const std::string& category,
                                 const std::string& subcategory, const std::string& reference) {
    // The pool changes before it is tracked, because TrackResources reads the balance back from
    // the player and must report the one after the change.
    PlayerModel->Resources->Add(resources);
    TrackResources(resources, 1, category, subcategory, reference);
}

void PlayerManager::RemoveResources(const ResourcePool& resources, const std::string& category,
                                    const std::string& subcategory, const std::string& reference) {
    PlayerModel->Resources->Substract(resources);
    TrackResources(resources, -1, category, subcategory, reference);
}

void PlayerManager::TrackResources(const ResourcePool& resources, int sign, const std::string& category,
                                   const std::string& subcategory, const std::string& reference) {
    if (!TrackManager) {
        return;
    }
    // Sends one event for each resource in the pool. Removing 30 coins and 5 food sends -30 and
    // -5, each with the balance left of that resource.
    for (const auto& [key, amount] : resources) {
        TrackManager->TrackResource(key, sign * amount, PlayerModel->Resources->Get(key), category, subcategory,
                                    reference, key);
    }
}

void PlayerManager::ResetWorldState() {
    UnlockFeaturesManager->Reset();
    TutorialManager->ResetTutorials();
    MapManager->IslandController->ResetToDefaults();
    MapManager->RemoveDragonsFromMap();
}

// The lives manager is told first, and then the attempt is opened. CheckPreviousMatch3 asks that
// manager in the next run whether a level was left open.
void PlayerManager::StartPlaying(int level, const std::string& origin) {
    LivesManager->StartPlaying();
    StartLevel(level, origin);
}

void PlayerManager::StartLevel(int level, const std::string& origin) {
    const Ref<SessionInfo> session = SessionInfo::current;
    // The first move is spent after this call, so the moves left are still the design's whole budget.
    const int moves = session ? session->GetMovesCount() : 0;
    const GoalStatus status = GetGoalStatus();
    // A new identifier for each attempt. The record of the level's end reads it back from the
    // player model, which ties the end to this start.
    PlayerModel->LevelGUID = NewGuid();
    if (TrackManager) {
        TrackManager->LevelStart(PlayerModel->LevelGUID, level, moves, origin, PlayerModel->LevelAttempts,
                                 PlayerModel->LevelStreak, status.Names, status.Requirements);
    }
    // Raised after the start is tracked, so the event carries the attempts made before this one:
    // with 2 stored, it reports 2 and leaves 3.
    PlayerModel->LevelAttempts += 1;
    _levelEndPending = true;
}

void PlayerManager::FinishPlaying(int level, const std::string& result, bool consumeLiveIfItsNeeded) {
    // Cleared first for every result, so a later KeepWonLevel for this level does not add the
    // effects of an end that has already been recorded.
    _levelEndPending = false;
    if (result == kSuccessResult) {
        LivesManager->FinishLevelSuccess();
        // Built before LevelSucceed changes the player model, so that the report describes the
        // attempt that has just been played.
        const Ref<Attributes::AttrDic> report =
            ::TrackManager::LevelEndEvent(LevelEndRecord(*PlayerModel, level, result));
        PlayerModel->LevelSucceed();
        // The device holds the report until the backend has it, in case the game is stopped in the win's first
        // seconds.
        if (const Ref<::GameLoader> loader = GameLoader) {
            // Handed to the device before it is sent, so that the report is already held when the
            // answer arrives and LevelEndSent names its attempt. The loader is told of the
            // recorded end even when no report is to be kept, and then gets null.
            loader->LevelEndRecorded(KeepsLevelEnds() ? report : nullptr);
        }
        SendLevelEnd(report);
    } else {
        // A level that ends otherwise leaves no win on the device, even one whose goals were met before it was left.
        if (const Ref<::GameLoader> loader = GameLoader) {
            loader->ForgetWonLevel();
        }
        // The flag about the life matters only on this branch; a win does not read it.
        LivesManager->FinishLevelFailed(consumeLiveIfItsNeeded);
        TrackLevelEnd(level, result);
        PlayerModel->LevelFailed();
    }
}

void PlayerManager::KeepWonLevel(int level, const ResourcePool& rewards) {
    const Ref<::GameLoader> loader = GameLoader;
    if (!loader) {
        return;
    }
    std::optional<::GameLoader::LevelEnd> end;
    // While the end is still to come, the win is kept with the end's effects, so that a game
    // stopped now can still have them. Once FinishPlaying has run they are already in the player
    // model, and only the level and its rewards are passed on.
    if (_levelEndPending) {
        // LevelSucceed has not run yet, so the streak cannot be read from the player and is worked
        // out in advance from the current one.
        end = ::GameLoader::LevelEnd{.attempts = 1, .streak = ::PlayerModel::StreakAfterWin(PlayerModel->LevelStreak)};
        if (KeepsLevelEnds()) {
            end->report = ::TrackManager::LevelEndEvent(LevelEndRecord(*PlayerModel, level, kSuccessResult));
        }
    }
    loader->KeepWonLevel(level, rewards, std::move(end));
}

void PlayerManager::SyncProgress() const {
    if (const Ref<::GameLoader> loader = GameLoader) {
        loader->Sync();
    }
}

// Records the gift but does not pay it: the caller pays when this returns true. The order's
// identifier is made from the message's, so taking the same message again finds the order and
// returns false.
bool PlayerManager::KeepGift(const std::string& messageId, const ResourcePool& reward) {
    const Ref<::PlayerModel> player = PlayerModel;
    ::PlayerModel::GrantedOrder gift{::PlayerModel::GiftOrderId(messageId), ""};
    if (player->HoldsOrder(gift.OrderId)) {
        return false;
    }
    // The inbox pays every entry of a gift in coins.
    int coins = 0;
    for (const auto& [key, amount] : reward) {
        // Adds the amounts whatever their keys: a gift of 50 of one resource and 20 of another is
        // recorded as 70 coins. An empty reward is recorded as 0 coins and still returns true.
        coins += amount;
    }
    gift.Goods = Make<ResourcePool>();
    gift.Goods->Set(ResourcePool::kCoinsResource, coins);
    gift.GrantedAt = Utils::TimeUtils::Timestamp();
    player->KeepOrder(std::move(gift));
    return true;
}

bool PlayerManager::KeepsLevelEnds() const {
    // The reports are analytics: while they cannot reach the backend, nothing would ever answer for one.
    const Ref<::TrackManager> tracking = TrackManager;
    return tracking && tracking->ReachesBackend();
}

void PlayerManager::SendUnsentLevelEnds() {
    const Ref<::GameLoader> loader = GameLoader;
    if (!loader) {
        return;
    }
    // Reports left by an earlier run are dropped when they cannot reach the backend, since no
    // answer would ever clear them.
    if (!KeepsLevelEnds()) {
        loader->ForgetUnsentLevelEnds();
        return;
    }
    // Goes through a copy of the list, because an answer to SendLevelEnd reaches LevelEndSent,
    // which may change the loader's own list while the loop is still running.
    for (const Ref<Attributes::AttrDic>& report : std::vector(loader->UnsentLevelEnds())) {
        SendLevelEnd(report);
    }
}

// Without a tracker nothing is sent and the loader is not told of an answer, so a report that it
// holds stays held.
void PlayerManager::SendLevelEnd(const Ref<Attributes::AttrDic>& report) {
    if (!TrackManager) {
        return;
    }
    // Read before sending and captured by value, because the answer can come long after this call
    // has returned.
    const std::string attempt = ::TrackManager::LevelEndAttempt(report);
    // The tracker adds to what it is given, and the device keeps the report as it was made.
    TrackManager->LevelEnd(report->Clone()->AsDic(),
                           Base::ErrorDelegate{this, [this, attempt](const Base::Error&) {
                                                   // The loader is looked up again when the answer
                                                   // comes, since the hub holds it weakly and it may be
                                                   // gone by then. The content of the error is not
                                                   // examined.
                                                   if (const Ref<::GameLoader> loader = GameLoader) {
                                                       loader->LevelEndSent(attempt);
                                                   }
                                               }});
}

// For ends other than a win. Nothing is kept on the device, so such an end is sent once and not
// repeated in a later run.
void PlayerManager::TrackLevelEnd(int level, const std::string& result) {
    const ::TrackManager::LevelEndData data = LevelEndRecord(*PlayerModel, level, result);
    if (TrackManager) {
        TrackManager->LevelEnd(data);
    }
}

void PlayerManager::CheckPreviousMatch3() {
    // A level that was started and never finished means that the earlier run stopped in the middle
    // of it. It is closed as a loss, with the life consumed if needed, under the player's current
    // level number.
    if (LivesManager->WasMatch3Started()) {
        FinishPlaying(PlayerModel->Level, kKillAppResult, true);
    }
}

void PlayerManager::DeselectMapBuilding() const {
    if (MapCoreManager && MapCoreManager->BuildingsManager) {
        MapCoreManager->BuildingsManager->DeselectBuilding();
    }
}

// Names and Requirements grow together, one entry each, so that an index means the same goal in
// both. Types can fall behind, so its indexes must not be used with the other two. Without a
// running session all three are empty.
PlayerManager::GoalStatus PlayerManager::GetGoalStatus() {
    GoalStatus status;
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!session) {
        return status;
    }
    for (const Ref<ILevelGoal>& goal : session->GetGoals()) {
        // The lookup uses the exact runtime class, so a subclass needs a row of its own even when
        // its base class has one.
        const GoalStatusRow* row = GoalStatusTable().Find(goal->GetType().Name());
        if (!row) {
            continue;
        }
        if (const Ref<ColorCollectionGoal> colors = goal.As<ColorCollectionGoal>()) {
            // One goal becomes several entries, one for each colour. Targets of 10 and 5 give the
            // name ColorCollectionGoal twice, with the amounts "10" and "5", and a type for each
            // colour that has one.
            for (const auto& [color, amount] : colors->colorTarget) {
                status.Names.emplace_back(row->Name);
                status.Requirements.push_back(std::to_string(amount));
                if (const Match3ObjectiveType type = ColorObjective(color); type != Match3ObjectiveType::NONE) {
                    status.Types.push_back(type);
                }
            }
            continue;
        }
        status.Names.emplace_back(row->Name);
        status.Requirements.push_back(Requirement(goal));
        // A CookieGoal, for example, adds its name and amount but no type, because its row says
        // NONE.
        if (row->Type != Match3ObjectiveType::NONE) {
            status.Types.push_back(row->Type);
        }
    }
    return status;
}
