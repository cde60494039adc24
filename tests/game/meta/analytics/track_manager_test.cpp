#include "game/meta/analytics/track_manager.h"

#include "framework/data/attributes/attr.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/player_model.h"
#include "recording_tracker.h"
#include "support/engine_test.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::ServerEvents;

namespace {

using Testing::RecordingTracker;

class TrackManagerTest : public Testing::EngineTest {
protected:
    TrackManagerTest() {
        _gameModel->Player->Level = 6;
        _gameModel->ConfigChecksum = "abc";
        _gameModel->DeployTS = "17";
    }

    const Ref<RecordingTracker> _tracker = Make<RecordingTracker>();
    const Ref<GameModel> _gameModel = Make<GameModel>();
    const Ref<TrackManager> _manager = Make<TrackManager>(_tracker, nullptr, _gameModel);
};

} // namespace

TEST_F(TrackManagerTest, AWonLevelSendsItsLevelUpFirstAndEveryObjective) {
    TrackManager::LevelEndData level{.Uuid = "u1", .Id = 5, .Result = "Success", .MovesLeft = 3};
    level.Names = {"red", "blue"};
    level.Lefts = {"0", "2"};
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

TEST_F(TrackManagerTest, OnlyLevelsAboveTheFourthHaveALevelsStep) {
    _manager->LevelUp(4);
    _manager->LevelUp(5);
    EXPECT_EQ(_tracker->Events, (std::vector<std::string>{"level_up 4", "level_up 5", "funnel 40005 levels"}));
}

TEST_F(TrackManagerTest, AnEventKeepsItsOwnGameKeysAndGetsThePlayersLevel) {
    _manager->ClickButton("Play");
    const auto data = AttrDic::Of({{"game", AttrDic::Of({{"own", 1}, {"basic", AttrDic::Of({{"level", 2}})}})}});
    _tracker->TrackEvent("game.level_up", data);
    EXPECT_EQ(_tracker->Events.at(0), R"(game.user_click_button {"button":{"name":"Play"},"game":{"basic_level":7,)"
                                      R"("config_checksum":"abc","deploy_ts":"17","basic":{"level":7}}})");
    EXPECT_EQ(_tracker->Events.at(1), R"(game.level_up {"game":{"own":1,"basic":{"level":7},"basic_level":7,)"
                                      R"("config_checksum":"abc","deploy_ts":"17"}})");
}

TEST_F(TrackManagerTest, PoolCodesAreTrackedUnderTheirResourceNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"c", "coins"},   {"l", "lives"},    {"s", "stars"},   {"f", "food"},    {"sd", "booster"},
        {"h", "booster"}, {"d", "booster"},  {"b", "booster"}, {"a", "booster"}, {"ap", "booster"},
        {"r", "booster"}, {"bm", "booster"}, {"x", "coins"},   {"", "coins"}};
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(TrackManager::TrackResourceNameByResourcePoolName(code), name) << code;
    }
}

TEST_F(TrackManagerTest, AResourceChangeCarriesItsNewAmountAndBooster) {
    _manager->TrackResource("sd", 0, 4, "NewDragon", "", "", "sd");
    _manager->TrackResource("c", -5, 10, "BuyMoves", "", "", "");
    EXPECT_EQ(_tracker->Events, (std::vector<std::string>{
                                    R"(resource booster 0 {"operation":{"current_amount":4},"booster":{"id":"sd"}})",
                                    R"(resource coins -5 {"operation":{"current_amount":10}})"}));
}

TEST_F(TrackManagerTest, AnEmptyFunnelStepIsNotSent) {
    FunnelOperation operation;
    EXPECT_FALSE(_manager->TrackFunnel(operation));
    operation.Step = "00-10000";
    EXPECT_TRUE(_manager->TrackFunnel(operation));
    EXPECT_EQ(_tracker->Events, (std::vector<std::string>{"funnel 00-10000 "}));
}
