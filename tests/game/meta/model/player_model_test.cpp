/*
 * Exercises PlayerModel directly, without a parser. Resources is unset on a new player, so a pool
 * has to be assigned before Init points the coin, food and booster views at it. The streak is one
 * signed number, positive for wins and negative for losses.
 */
#include "game/meta/model/player_model.h"

#include "game/meta/economy/boosters/boosters_model.h"
#include "game/meta/economy/currencies/coins_model.h"
#include "game/meta/economy/currencies/food_model.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/tutorials/model/tutorial_model.h"
#include "game/meta/tutorials/model/tutorials_trigger_type_model.h"

#include <gtest/gtest.h>

using namespace Velder;

TEST(PlayerModelTest, ANewPlayerHasSoundOnAndOneAttemptAndNoPool) {
    const auto player = Make<PlayerModel>();
    EXPECT_EQ(player->LevelAttempts, 1);
    EXPECT_TRUE(player->IsMusicActive);
    EXPECT_TRUE(player->IsSoundEffectsActive);
    EXPECT_FALSE(player->Resources);
    EXPECT_EQ(player->ToString(), "[PlayerModel: Level=0, Resources=, Goals=0 goals]");
}

TEST(PlayerModelTest, InitPointsEveryResourceViewAtThePoolAndAnnouncesItself) {
    const auto player = Make<PlayerModel>();
    player->Resources = Make<ResourcePool>(ResourcePool{{"c", 40}, {"f", 7}, {"h", 2}});
    int announced = 0;
    // The callback captures the counter by reference, so the counter must be alive whenever
    // Initialized is raised.
    player->Initialized.Add(Callback<const Ref<PlayerModel>&>::Unowned([&](const Ref<PlayerModel>&) { ++announced; }));
    player->Init();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(player->Coins->CoinsAmount(), 40);
    EXPECT_EQ(player->Food->FoodAmount(), 7);
    EXPECT_EQ(player->Boosters->HammerBoostersAmount(), 2);
    player->Coins->AddCoins(5);
    // The view keeps no amount of its own: adding 5 through Coins changes the pool entry from 40
    // to 45.
    EXPECT_EQ(player->Resources->Get("c"), 45);
}

TEST(PlayerModelTest, WinsAndLossesCountInStreaks) {
    struct Case {
        int streak;
        bool won;
        int after;
    };
    // A result on the same side moves the streak one further from zero, 3 to 4 or -3 to -4. A
    // result on the other side drops the old count entirely, so a win at -2 gives 1, not -1.
    const Case cases[] = {{3, true, 4}, {-2, true, 1}, {0, true, 1}, {2, false, -1}, {-3, false, -4}, {0, false, -1}};
    for (const Case& test : cases) {
        PlayerModel player;
        player.LevelStreak = test.streak;
        // Starting from 3 makes the two outcomes distinguishable: a new player's value of 1 would
        // look the same after a win as after a loss.
        player.LevelAttempts = 3;
        test.won ? player.LevelSucceed() : player.LevelFailed();
        EXPECT_EQ(player.LevelStreak, test.after) << test.streak << (test.won ? " won" : " lost");
        // A loss keeps counting the attempts at the same level; a win starts again.
        EXPECT_EQ(player.LevelAttempts, test.won ? 1 : 3);
    }
}

TEST(PlayerModelTest, CompletingAllTutorialsMarksEachConfiguredOneOnceInTheTablesOrder) {
    const auto trigger = [](const std::string& name, int id) {
        return Make<TutorialTriggerTypeModel>(name, id, 0, 0, 0, "", 0, true, false);
    };
    const auto config = Make<ConfigModel>();
    // Four rows give two completed tutorials: 21 is marked once although two rows carry it, 1 is
    // marked, and 1001 is left out.
    config->TutorialConfig =
        Make<TutorialsTriggerTypeModel>(TutorialsTriggerTypeModel::Table{{"boosters", trigger("boosters", 21)},
                                                                         {"first", trigger("first", 1)},
                                                                         {"again", trigger("again", 21)},
                                                                         {"event", trigger("event", 1001)}});
    const auto player = Make<PlayerModel>();
    player->CompleteAllTutorials(config);
    ASSERT_EQ(player->Tutorials->Count(), 2);
    // Position follows the table and not the id, so 21 comes before 1; sorting the ids would break
    // this.
    EXPECT_EQ(player->Tutorials->GetTutorialIdByIndex(0), 21);
    EXPECT_EQ(player->Tutorials->GetTutorialIdByIndex(1), 1);
    EXPECT_FALSE(player->Tutorials->IsTutorialCompleted(1001));
}
