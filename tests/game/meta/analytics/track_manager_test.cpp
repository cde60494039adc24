/*
 * Drives a `TrackManager` against a recording tracker and compares the exact lines that come out,
 * key order included. The fixture shares one tracker and one game model with its manager, and a
 * test changes the model to steer what the events carry. Tests that need a scheduler, or a
 * player's state set before construction, make a second manager over the same tracker or model.
 */
#include "game/meta/analytics/track_manager.h"

#include "engine/core/time.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/attributes/attr.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/player_model.h"
#include "recording_tracker.h"
#include "support/pointer_test.h"

#include <gmock/gmock.h>
#include <regex>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::ServerEvents;

namespace {

using Testing::RecordingTracker;

class TrackManagerTest : public Testing::PointerTest {
protected:
    // The manager already exists when this body runs, as member initializers come first. The
    // events still show these values, so they are read from the shared model later than
    // construction.
    TrackManagerTest() {
        // Events report one more than the stored level: 6 here becomes 7 in both `basic_level` and
        // `basic.level`.
        _gameModel->Player->Level = 6;
        _gameModel->ConfigChecksum = "abc";
        _gameModel->DeployTS = "17";
    }

    const Ref<RecordingTracker> _tracker = Make<RecordingTracker>();
    const Ref<GameModel> _gameModel = Make<GameModel>();
    // Declared last because its initializer uses the two members above. The null argument is the
    // scheduler, which only the cutscene test supplies.
    const Ref<TrackManager> _manager = Make<TrackManager>(_tracker, nullptr, _gameModel);
};

} // namespace

TEST_F(TrackManagerTest, AWonLevelSendsItsLevelUpFirstAndEveryObjective) {
    TrackManager::LevelEndData level{.Uuid = "u1", .Id = 5, .Result = "Success", .MovesLeft = 3};
    level.Names = {"red", "blue"};
    // Names and lefts pair up by index and are numbered from one: "blue" and "2" become
    // `objective2`.
    level.Lefts = {"0", "2"};
    // The other counters stay unset and are still sent, as zeros.
    level.Bombs = 1;
    _manager->LevelEnd(level);

    const std::string game = R"("game":{"basic_level":7,"config_checksum":"abc","deploy_ts":"17","basic":{"level":7}})";
    EXPECT_EQ(_tracker->Events,
              (std::vector<std::string>{
                  "level_up 5", "funnel 40005 levels",
                  R"(level.end {"level":{"uid":"u1","id":5,"result":"Success","moves_left":3,"reshuffle_count":0,)"
                  R"("moves_purchase":0},"objective1":{"name":"red","left":"0"},"objective2":{"name":"blue",)"
                  R"("left":"2"},"airplanes":{"created":0},"rockets":{"created":0},"bombs":{"created":1},)"
                  R"("discoballs":{"created":0},)" +
                      game + "}"}));
}

// The step is 40000 plus the level: 5 gives 40005, while 4 sends its level-up alone.
TEST_F(TrackManagerTest, OnlyLevelsAboveTheFourthHaveALevelsStep) {
    _manager->LevelUp(4);
    _manager->LevelUp(5);
    EXPECT_EQ(_tracker->Events, (std::vector<std::string>{"level_up 4", "level_up 5", "funnel 40005 levels"}));
}

TEST_F(TrackManagerTest, AnEventKeepsItsOwnGameKeysAndGetsThePlayersLevel) {
    _manager->ClickButton("Play");
    // The event brings a `basic.level` of 2, which the player's 7 must replace, and a key `own`,
    // which must survive.
    const auto data = AttrDic::Of({{"game", AttrDic::Of({{"own", 1}, {"basic", AttrDic::Of({{"level", 2}})}})}});
    // Goes straight to the tracker, not through the manager, so the game block can only arrive
    // through `DataSetup`.
    _tracker->TrackEvent("game.level_up", data);
    EXPECT_EQ(_tracker->Events.at(0), R"(game.user_click_button {"button":{"name":"Play"},"game":{"basic_level":7,)"
                                      R"("config_checksum":"abc","deploy_ts":"17","basic":{"level":7}}})");
    // Keys that the event already had keep their place and the added ones follow, hence an order
    // unlike that of the first event.
    EXPECT_EQ(_tracker->Events.at(1), R"(game.level_up {"game":{"own":1,"basic":{"level":7},"basic_level":7,)"
                                      R"("config_checksum":"abc","deploy_ts":"17"}})");
}

TEST_F(TrackManagerTest, PoolCodesAreTrackedUnderTheirResourceNames) {
    // The last two cases are an unknown code and an empty one; both fall back to coins.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"c", "coins"},   {"l", "lives"},    {"s", "stars"},   {"f", "food"},    {"sd", "booster"},
        {"h", "booster"}, {"d", "booster"},  {"b", "booster"}, {"a", "booster"}, {"ap", "booster"},
        {"r", "booster"}, {"bm", "booster"}, {"x", "coins"},   {"", "coins"}};
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(TrackManager::TrackResourceNameByResourcePoolName(code), name) << code;
    }
}

TEST_F(TrackManagerTest, AResourceChangeCarriesItsNewAmountAndBooster) {
    // A change of 0 is sent too. The last argument fills the `booster` block, and when it is
    // empty, as in the next call, the block is left out.
    _manager->TrackResource("sd", 0, 4, "NewDragon", "", "", "sd");
    _manager->TrackResource("c", -5, 10, "BuyMoves", "", "", "");
    EXPECT_EQ(_tracker->Events, (std::vector<std::string>{
                                    R"(resource booster 0 {"operation":{"current_amount":4},"booster":{"id":"sd"}})",
                                    R"(resource coins -5 {"operation":{"current_amount":10}})"}));
}

TEST_F(TrackManagerTest, TheLastFunnelStepStartsFromThePlayersAndSkipsTheFirstLoadsSteps) {
    _gameModel->Player->LastFunnelStepSent = "10140";
    // Made after the player's step is set, since the fixture's manager was built before it.
    const Ref<TrackManager> manager = Make<TrackManager>(_tracker, nullptr, _gameModel);
    EXPECT_EQ(manager->LastStepFunnelSent(), "10140");
    // Neither this step nor the empty one below replaces the remembered "10140".
    manager->TrackFunnel("00-10100", "Technical");
    manager->TrackFunnel("", "Cutscene");
    EXPECT_EQ(manager->LastStepFunnelSent(), "10140");
    manager->LevelUp(7);
    EXPECT_EQ(manager->LastStepFunnelSent(), "40007");
    EXPECT_EQ(_gameModel->Player->LastFunnelStepSent, "10140") << "the player's state is not written";
    // Without a tracker even a filled step reports false, and the call must get by with the null.
    EXPECT_FALSE(Make<TrackManager>(nullptr, nullptr, _gameModel)->TrackFunnel(FunnelOperation{.Step = "1"}));
}

TEST_F(TrackManagerTest, AnEmptyFunnelStepIsNotSent) {
    FunnelOperation operation;
    EXPECT_FALSE(_manager->TrackFunnel(operation));
    operation.Step = "00-10000";
    EXPECT_TRUE(_manager->TrackFunnel(operation));
    // A single entry shows that the empty step left nothing behind. The trailing space is the
    // operation's empty type.
    EXPECT_EQ(_tracker->Events, (std::vector<std::string>{"funnel 00-10000 "}));
}

TEST_F(TrackManagerTest, AnEventBeforeThePlayerIsLoadedHasNoGameBlock) {
    // The checksum and the deploy value are still in the model, yet the whole block goes, not just
    // the level.
    _gameModel->Player = nullptr;
    _manager->ClickButton("Play");
    EXPECT_EQ(_tracker->Events, std::vector<std::string>{R"(game.user_click_button {"button":{"name":"Play"}})"});
}

TEST_F(TrackManagerTest, ALevelStartNumbersItsObjectivesBesideTheLevel) {
    // Without a player there is no game block, which keeps the expected lines to the level's own
    // data.
    _gameModel->Player = nullptr;
    _manager->LevelStart("u2", 3, 20, "Retry", 2, 1, {"red", "ice", "box"}, {"10", "4", "6"});
    // Empty lists give no objective keys at all, rather than empty ones.
    _manager->LevelStart("u3", 3, 20, "Normal", 1, 0, {}, {});
    EXPECT_EQ(_tracker->Events,
              (std::vector<std::string>{
                  R"(level.start {"level":{"uid":"u2","id":3,"moves":20,"start_origin":"Retry","attempt_count":2,)"
                  R"("streak_count":1},"objective1":{"name":"red","required":"10"},"objective2":{"name":"ice",)"
                  R"("required":"4"},"objective3":{"name":"box","required":"6"}})",
                  R"(level.start {"level":{"uid":"u3","id":3,"moves":20,"start_origin":"Normal","attempt_count":1,)"
                  R"("streak_count":0}})"}));
}

TEST_F(TrackManagerTest, TheFirstLoadSendsEveryResourceAndEachDragonUnderItsOwnGuid) {
    _gameModel->Player->Resources = Make<ResourcePool>(ResourcePool{{"c", 30}, {"h", 2}});
    // Out of numeric order on purpose of the check below: the events must follow insertion, 9
    // before 4.
    for (const int id : {9, 4}) {
        _gameModel->Player->Dragons->Dragons[id] = Make<DragonModel>(nullptr, "", Vector3{}, Vector3{}, 1, 1, 0, 0);
    }
    _manager->SendInitialData();

    ASSERT_EQ(_tracker->ResourceOperations.size(), 2u);
    // On the first load the amount sent is the whole balance, so it equals `current_amount`: 30
    // for coins and 2 for "h".
    for (const ResourceOperation& resource : _tracker->ResourceOperations) {
        EXPECT_EQ(resource.Category, "InitialData");
        EXPECT_EQ(resource.Amount,
                  resource.AdditionalData->Get("operation")->AsDic()->GetValue("current_amount")->ToInt());
    }
    // Here coins carry their pool code as the booster's id, unlike a change sent with an empty
    // booster.
    EXPECT_THAT(_tracker->Events.at(0),
                testing::StartsWith(R"(resource coins 30 {"operation":{"current_amount":30},"booster":{"id":"c"}})"));
    EXPECT_THAT(_tracker->Events.at(1),
                testing::StartsWith(R"(resource booster 2 {"operation":{"current_amount":2},"booster":{"id":"h"}})"));
    // The first group takes the dragon's id and the second its GUID. `regex_match` needs the whole
    // line to fit, so the closing `.*` takes in the game block.
    const std::regex dragon(
        R"re(dragon.obtain \{"dragon":\{"id":(\d+)\},"operation":\{"category":"InitialData",)re"
        R"re("subcategory":"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})"\}.*)re");
    std::vector<std::string> ids;
    std::vector<std::string> guids;
    // The first two events are the resources checked above; the rest must all be dragons.
    for (std::size_t i = 2; i < _tracker->Events.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(_tracker->Events[i], match, dragon)) << _tracker->Events[i];
        ids.push_back(match[1]);
        guids.push_back(match[2]);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"9", "4"}));
    EXPECT_NE(guids.at(0), guids.at(1)) << "a new GUID for each dragon";
}

TEST_F(TrackManagerTest, ACutsceneCountsTheTouchesThatEndedWhileItPlayedAndItsSeconds) {
    const Ref<Tessaro::Utils::UpdateScheduler> scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    const Ref<TrackManager> manager = Make<TrackManager>(_tracker, scheduler, _gameModel);
    // The test updates this scheduler by hand, once after each engine frame, so the manager gets
    // its turn when that frame's input is in place.
    const auto frame = [&] {
        RunFrames(1);
        scheduler->Update(Step, Step);
    };
    // Began and Ended each get a frame of their own, so one call makes one finished touch.
    const auto touch = [&](int finger) {
        input.SetTouch(finger, TouchPhase::Began, {100, 100});
        frame();
        input.SetTouch(finger, TouchPhase::Ended, {100, 100});
        frame();
    };
    // Ends before the cutscene starts, so it must not count.
    touch(1);
    manager->StartCinematic();
    for (int finger = 0; finger < 5; ++finger) {
        touch(finger);
    }
    // Moves the wall clock without running frames, which gives the duration of 42 exactly.
    Time::SkipWallClock(42);
    manager->EndCinematic("intro", true);
    touch(2);
    // No new start comes before this end, so it repeats the count of 5 and the 42 seconds; a 6
    // would mean that the touch just above was counted.
    manager->EndCinematic("again", false);

    _tracker->Events.resize(2);
    for (std::string& event : _tracker->Events) {
        // Cuts from the game block to the end of the line, the outermost closing brace included,
        // which is why the expected strings end one brace short.
        event.resize(event.find(R"(,"game")"));
    }
    EXPECT_EQ(
        _tracker->Events,
        (std::vector<std::string>{
            R"(narrative.complete {"narrative":{"name":"intro","tap_screen_number":5,"duration":42,"is_skip":true})",
            R"(narrative.complete {"narrative":{"name":"again","tap_screen_number":5,"duration":42,"is_skip":false})"}))
        << "touches after the end are not counted";
}
