/*
 * Turns game happenings into named events with nested attribute dictionaries and hands them to the
 * event tracker. Plain events go through `Track`, while resources, funnel steps and level-ups use
 * the tracker's own calls. The tracker then calls back into `DefaultTracks` through `DataSetup`,
 * which adds the common "game" fields. A level's end is split into building the data and sending
 * it, so that a caller can hold the event in between. Cinematics are measured between a start and
 * an end call, with `Update` counting taps while the scheduler runs it.
 */
#include "game/meta/analytics/track_manager.h"

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "framework/backend/sync/empty_command_queue.h"
#include "framework/backend/tracking/empty_event_tracker.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/backend/tracking/operations.h"
#include "framework/backend/tracking/tessaro_event_tracker.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "game/meta/analytics/track_strings.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/player_model.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::ServerEvents;
using namespace Tessaro::Utils;

namespace {

// Pairs the two lists by index and numbers the keys from 1: names {"a", "b"} with amounts {"5",
// "2"} and the key "left" give objective1 = {name: a, left: 5} and objective2 = {name: b, left:
// 2}. `amounts` must be at least as long as `names`, or `at` throws before the event is sent;
// surplus amounts are ignored.
void AddObjectives(AttrDic& data, const std::vector<std::string>& names, const char* amountKey,
                   const std::vector<std::string>& amounts) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        data.Set("objective" + std::to_string(i + 1), AttrDic::Of({{"name", names[i]}, {amountKey, amounts.at(i)}}));
    }
}

} // namespace

TrackManager::TrackManager(Weak<IEventTracker> eventTracker, Weak<IUpdateScheduler> scheduler,
                           Weak<GameModel> gameModel)
    : _eventTracker(eventTracker), _scheduler(scheduler), _gameModel(gameModel) {
    // The player may not exist yet when this is built; the last step then stays empty until a
    // funnel step is sent.
    if (_gameModel && _gameModel->Player) {
        _lastStepFunnelSent = _gameModel->Player->LastFunnelStepSent;
    }
    // The subscription, not `Track`, is what brings the common fields into events that other code
    // sends through the same tracker.
    if (_eventTracker) {
        _eventTracker->DataSetup.Add(this, &TrackManager::DefaultTracks);
    }
}

// Without a tracker the event is dropped and `answered` is not called, so a caller that waits for
// the answer has to ask `ReachesBackend` first.
void TrackManager::Track(const std::string& name, const Ref<AttrDic>& data, Tessaro::Base::ErrorDelegate answered) {
    if (_eventTracker) {
        _eventTracker->TrackEvent(name, data, std::move(answered));
    }
}

void TrackManager::DefaultTracks(const Ref<AttrDic>& data) {
    // The loading steps are tracked before the login has handed over a player.
    if (!_gameModel->Player) {
        return;
    }
    // The player's level counts from one lower than the reported one: a stored 4 is sent as 5, in
    // both "basic_level" and "basic".
    const int level = _gameModel->Player->Level + 1;
    // A "game" dictionary that the event already carries is extended rather than replaced, so its
    // other fields survive. A new one is made only when there is none, which is why it is set on
    // `data` again at the end.
    const Ref<AttrDic> game = data->Get("game")->IsDic() ? data->Get("game")->AsDic() : Make<AttrDic>();
    game->SetValue("basic_level", level);
    game->SetValue("config_checksum", _gameModel->ConfigChecksum);
    game->SetValue("deploy_ts", _gameModel->DeployTS);
    game->Set("basic", AttrDic::Of({{"level", level}}));
    data->Set("game", game);
}

// Boosters and semidurables are tested first and share one name, which loses the particular item;
// `TrackResource` can carry that as `boosterId`. Any code that is not recognised is reported as
// coins, so a new kind of resource needs its own branch here.
std::string TrackManager::TrackResourceNameByResourcePoolName(const std::string& code) {
    if (ResourcePool::IsBooster(code) || ResourcePool::IsSemidurable(code)) {
        return TrackStrings::kBooster;
    }
    return code == ResourcePool::kLiveResource   ? TrackStrings::kLives
           : code == ResourcePool::kStarResource ? TrackStrings::kStars
           : code == ResourcePool::kFoodResource ? TrackStrings::kFood
                                                 : AttrKeyResourceCoins;
}

// Fills in an operation marked as a system one and passes it on; the result is dropped, so a
// caller that must know whether the step went out uses the other overload.
void TrackManager::TrackFunnel(const std::string& step, const std::string& type) {
    FunnelOperation operation;
    operation.Step = step;
    operation.Type = type;
    operation.System = true;
    TrackFunnel(operation);
}

bool TrackManager::TrackFunnel(const FunnelOperation& operation) {
    if (!_eventTracker || operation.Step.empty()) {
        return false;
    }
    // Steps of the "Technical" funnel are sent but not remembered, so they don't overwrite the
    // player's place in the other funnels. An empty step or a missing tracker returns earlier and
    // leaves the remembered step as it was.
    if (operation.Type != InitialFunnel) {
        _lastStepFunnelSent = operation.Step;
    }
    _eventTracker->TrackFunnel(operation);
    return true;
}

// `currentAmount` is sent as the caller gives it, and is not worked out from `amount`. The pool's
// key is translated to its tracking name here, so callers pass the raw key.
void TrackManager::TrackResource(const std::string& resourceName, int amount, int currentAmount,
                                 const std::string& category, const std::string& subcategory,
                                 const std::string& itemReference, const std::string& boosterId) {
    if (!_eventTracker) {
        return;
    }
    ResourceOperation operation;
    operation.ResourceName = TrackResourceNameByResourcePoolName(resourceName);
    operation.Amount = amount;
    operation.Category = category;
    operation.Subcategory = subcategory;
    operation.ItemId = itemReference;
    operation.AdditionalData = AttrDic::Of({{"operation", AttrDic::Of({{"current_amount", currentAmount}})}});
    // The "booster" node is left out altogether for an empty id, rather than sent with an empty
    // value.
    if (!boosterId.empty()) {
        operation.AdditionalData->Set("booster", AttrDic::Of({{"id", boosterId}}));
    }
    _eventTracker->TrackResource(operation);
}

// Needs a loaded player, since it is dereferenced without the check that `DefaultTracks` makes.
void TrackManager::SendInitialData() {
    const PlayerModel& player = *_gameModel->Player;
    // Each pool is reported as if it had just been gained in full: a pool of 50 goes out with
    // amount 50 and current amount 50.
    for (const auto& [code, amount] : *player.Resources) {
        TrackResource(code, amount, amount, TrackStrings::kInitialData, "", "", code);
    }
    // Each dragon gets a fresh id as its subcategory, so two calls give the same dragon different
    // ones.
    for (const auto& [id, dragon] : player.Dragons->Dragons) {
        DragonObtain(id, TrackStrings::kInitialData, NewGuid());
    }
}

void TrackManager::LevelUp(int level) {
    // The first levels have a finer funnel of their own.
    constexpr int LastTutorialLevel = 4;
    // Only the direct call needs the guard, as `TrackFunnel` checks for the tracker itself.
    if (_eventTracker) {
        _eventTracker->TrackLevelUp(level);
    }
    // Level 4 sends no step here, while level 5 sends "40005" in the "levels" funnel, which also
    // becomes the last step remembered.
    if (level > LastTutorialLevel) {
        TrackFunnel(std::to_string(kLevelFunnel + level), LevelsFunnel);
    }
}

// `uuid` is sent as "uid", the same key that the end and the rating of a level use, so one
// attempt's events can be joined if the caller passes the same value. `requirements` pairs with
// `names` by index.
void TrackManager::LevelStart(const std::string& uuid, int id, int moves, const std::string& origin, int attemptCount,
                              int streakCount, const std::vector<std::string>& names,
                              const std::vector<std::string>& requirements) {
    const auto level = AttrDic::Of({{"uid", uuid},
                                    {"id", id},
                                    {"moves", moves},
                                    {"start_origin", origin},
                                    {"attempt_count", attemptCount},
                                    {"streak_count", streakCount}});
    const auto data = AttrDic::Of({{"level", level}});
    AddObjectives(*data, names, "required", requirements);
    Track("level.start", data);
}

void TrackManager::LevelEnd(const LevelEndData& levelData) {
    LevelEnd(LevelEndEvent(levelData));
}

bool TrackManager::ReachesBackend() const {
    // One strong reference is taken for the whole check, so the tests below look at the same
    // tracker.
    const Ref<IEventTracker> tracker = _eventTracker;
    if (!tracker || tracker.Is<EmptyEventTracker>()) {
        return false;
    }
    const Ref<TessaroEventTracker> sender = tracker.As<TessaroEventTracker>();
    // A tracker of any other type counts as reaching the backend. For a `TessaroEventTracker` the
    // command queue decides, since an empty queue takes the events without passing them on.
    return !sender || !sender->CommandQueue.Is<Tessaro::ServerSync::EmptyCommandQueue>();
}

// The keys "level", "uid", "id" and "result" are read back by `LevelEndAttempt` and by the sending
// `LevelEnd`, so renaming one here means changing it there too. It touches no state of the
// manager, which lets the event be built well before it is sent.
Ref<AttrDic> TrackManager::LevelEndEvent(const LevelEndData& levelData) {
    const auto level = AttrDic::Of({{"uid", levelData.Uuid},
                                    {"id", levelData.Id},
                                    {"result", levelData.Result},
                                    {"moves_left", levelData.MovesLeft},
                                    {"reshuffle_count", levelData.ReshuffleCount},
                                    {"moves_purchase", levelData.MovesPurchase}});
    const auto data = AttrDic::Of({{"level", level}});
    AddObjectives(*data, levelData.Names, "left", levelData.Lefts);
    data->Set("airplanes", AttrDic::Of({{"created", levelData.Airplanes}}));
    data->Set("rockets", AttrDic::Of({{"created", levelData.Rockets}}));
    data->Set("bombs", AttrDic::Of({{"created", levelData.Bombs}}));
    data->Set("discoballs", AttrDic::Of({{"created", levelData.Discoballs}}));
    return data;
}

std::string TrackManager::LevelEndAttempt(const Ref<AttrDic>& event) {
    return event->Get("level")->AsDic()->GetValue("uid")->ToString();
}

void TrackManager::LevelEnd(const Ref<AttrDic>& event, Tessaro::Base::ErrorDelegate answered) {
    const Ref<AttrDic> level = event->Get("level")->AsDic();
    // A won level also counts as a level-up, sent ahead of "level.end". Winning level 7 sends the
    // level-up for 7, then the step "40007", then the end itself; any other result sends only the
    // end.
    if (*level->GetValue("result") == TrackStrings::kSuccess) {
        LevelUp(level->GetValue("id")->ToInt());
    }
    Track("level.end", event, std::move(answered));
}

void TrackManager::OnLevelRated(int levelID, const std::string& rateResult, const std::string& uid) {
    Track("level.rate",
          AttrDic::Of({{"level", AttrDic::Of({{"id", levelID}, {"uid", uid}, {"rate_result", rateResult}})}}));
}

void TrackManager::BreedingStart(int dragon1, int dragon2, int dragonResult, int time, const std::string& uid) {
    const auto breeding = AttrDic::Of(
        {{"dragon1", dragon1}, {"dragon2", dragon2}, {"dragon_result", dragonResult}, {"time", time}, {"uid", uid}});
    Track("breeding.start", AttrDic::Of({{"breeding", breeding}}));
}

void TrackManager::BreedingEnd(std::int64_t time, const std::string& uid, int dragonResult) {
    const auto breeding = AttrDic::Of({{"time", time}, {"uid", uid}, {"dragon_result", dragonResult}});
    Track("breeding.end", AttrDic::Of({{"breeding", breeding}}));
}

// The id goes under "breeding", not "hatching", so that a hatching can be joined to the breeding
// events that carry the same id.
void TrackManager::HatchingStart(int dragonId, int time, const std::string& uid) {
    Track("hatching.start", AttrDic::Of({{"dragon", AttrDic::Of({{"id", dragonId}})},
                                         {"hatching", AttrDic::Of({{"time", time}})},
                                         {"breeding", AttrDic::Of({{"uid", uid}})}}));
}

void TrackManager::HatchingEnd(int dragonId, bool isDuplicate, const std::string& uid, std::int64_t time) {
    Track("hatching.end", AttrDic::Of({{"dragon", AttrDic::Of({{"id", dragonId}, {"is_duplicate", isDuplicate}})},
                                       {"hatching", AttrDic::Of({{"time", time}})},
                                       {"breeding", AttrDic::Of({{"uid", uid}})}}));
}

// Besides play, `SendInitialData` uses this for the dragons already owned, and only the category
// tells those apart.
void TrackManager::DragonObtain(int dragonId, const std::string& category, const std::string& subcategory) {
    const auto operation = AttrDic::Of({{"category", category}, {"subcategory", subcategory}});
    Track("dragon.obtain", AttrDic::Of({{"dragon", AttrDic::Of({{"id", dragonId}})}, {"operation", operation}}));
}

void TrackManager::DragonRename(int idDragon, bool nameIsChanged) {
    Track("dragon.name", AttrDic::Of({{"dragon", AttrDic::Of({{"name_changed", nameIsChanged}, {"id", idDragon}})}}));
}

void TrackManager::IslandComplete(int islandId) {
    Track("island.complete", AttrDic::Of({{"island", AttrDic::Of({{"number", islandId}})}}));
}

void TrackManager::ClickButton(const std::string& name) {
    Track("game.user_click_button", AttrDic::Of({{"button", AttrDic::Of({{"name", name}})}}));
}

void TrackManager::NarrativeComplete(const std::string& name, int tapScreenNumber, std::int64_t duration,
                                     bool isSkipped) {
    const auto narrative = AttrDic::Of(
        {{"name", name}, {"tap_screen_number", tapScreenNumber}, {"duration", duration}, {"is_skip", isSkipped}});
    Track("narrative.complete", AttrDic::Of({{"narrative", narrative}}));
}

// Resets both measures before registering for updates, so that nothing is carried over from the
// cinematic before.
void TrackManager::StartCinematic() {
    _tapScreenNumber = 0;
    _cutsceneStartTS = TimeUtils::Timestamp();
    _scheduler->Add(Ref<IUpdateable>(this));
}

// Must follow `StartCinematic`, whose timestamp and tap count it reads. The duration is the
// difference of the two timestamps: a start at 1000 and an end at 1045 give 45.
void TrackManager::EndCinematic(const std::string& name, bool isSkipped) {
    _scheduler->Remove(Ref<IUpdateable>(this));
    NarrativeComplete(name, _tapScreenNumber, TimeUtils::Timestamp() - _cutsceneStartTS, isSkipped);
}

void TrackManager::Update() {
    for (const Touch& touch : Input::Touches()) {
        // The comparison adds 1 or 0. Counting only touches that end makes a held finger one tap
        // rather than one a frame, and two fingers lifted in the same frame count as two.
        _tapScreenNumber += touch.phase == TouchPhase::Ended;
    }
}
