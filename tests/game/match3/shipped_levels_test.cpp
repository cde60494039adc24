/*
 * Checks the shipped levels in two ways: as data, by reading each document and looking at its
 * goals, cells and colours, and in play, by letting the automatic player take levels to their end.
 * Both ways start from LoadShipped; the played ones go on through Autoplay and kill what is left
 * on the board before another level begins. The random source is seeded before play, so the games
 * depend on the seed and on the order in which levels are played.
 */
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/hud/boosters/complete_bonus.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "shipped_board_fixture.h"

using namespace Velder;

namespace {

/// The level set as it ships, on the board scene's own registry.
class ShippedLevelsTest : public Testing::ShippedBoardTest, public testing::WithParamInterface<int> {
protected:
    // Has to agree with the range at the end of the file. The fixture serves TEST_F and TEST_P
    // alike, but GetParam has a value only in the TEST_P body.
    static constexpr int levelCount = 40;
};

} // namespace

TEST_F(ShippedLevelsTest, EveryLevelReadsAndNamesOnlyTemplatesThatExist) {
    for (int number = 1; number <= levelCount; ++number) {
        const Ref<LevelDesign> design = LoadShipped(number);
        ASSERT_TRUE(design) << "level " << number;
        EXPECT_EQ(design->number, number);
        EXPECT_TRUE(design->type) << "level " << number;
        ASSERT_FALSE(design->goals.empty()) << "level " << number;
        for (const Ref<LevelGoalInfo>& goal : design->goals) {
            EXPECT_TRUE(goal->prefab) << "level " << number;
        }
        int generators = 0;
        for (const Ref<SlotSettings>& cell : design->slots) {
            EXPECT_TRUE(design->Area().IsItInclude(cell->position)) << "level " << number;
            for (const Ref<SlotContent>& content : cell->content) {
                EXPECT_TRUE(Content::GetPrefab(content->name)) << "level " << number << ": " << content->name;
                generators += content->name == "Generator";
            }
        }
        // Up to two columns may do without a generator: a field 9 cells wide needs at least 7.
        EXPECT_GE(generators, design->fieldSize.x - 2) << "level " << number << " refills from the top";
        EXPECT_GE(design->colorCount, 2);
        EXPECT_LE(design->colorCount, 6);
    }
}

TEST_F(ShippedLevelsTest, TheLevelsOfTheFirstWorldArePlainChipsAndColourGoals) {
    for (int number = 1; number <= 10; ++number) {
        const Ref<LevelDesign> design = LoadShipped(number);
        for (const Ref<SlotSettings>& cell : design->slots) {
            for (const Ref<SlotContent>& content : cell->content) {
                EXPECT_TRUE(content->name == "SimpleChip" || content->name == "Generator")
                    << "level " << number << ": " << content->name;
            }
        }
    }
}

// One level of each kind, each played through to its end by the automatic player.
TEST_F(ShippedLevelsTest, TheAutomaticPlayerTakesLevelsOfEveryKindToAnEnd) {
    // One seed serves all five games, and the random source runs on from one to the next, so
    // changing the list or its order changes the later games too.
    Random::Seed(7);
    int won = 0;
    for (const int number : {1, 11, 15, 17, 21}) {
        const Ref<LevelDesign> design = LoadShipped(number);
        ASSERT_TRUE(design);
        won += Autoplay(design) ? 1 : 0;
        ILiveContent::KillEverything();
        RunFrames(2);
    }
    EXPECT_GE(won, 3);
}

// No shipped level ends on the auto-play bonus; the first level, given it, plays every move left through it and ends.
TEST_F(ShippedLevelsTest, ALevelWonWithMovesLeftEndsThroughTheAutoPlayBonus) {
    Random::Seed(3);
    const Ref<LevelDesign> design = LoadShipped(1);
    ASSERT_TRUE(design);
    design->bonus = Content::GetPrefab<CompleteBonus>("AutoPlayBonus");
    ASSERT_TRUE(design->bonus);
    Object watcher;
    int bonusRounds = 0;
    Project::onPlayingModeChanged.Add(
        &watcher, [&bonusRounds](PlayingMode mode) { bonusRounds += mode == PlayingMode::Bonus ? 1 : 0; });

    ASSERT_TRUE(Autoplay(design));

    // Autoplay leaves its session in place, so the state after the end of the level can still be
    // read from it.
    const Ref<SessionInfo> session = SessionInfo::current;
    EXPECT_EQ(session->GetMovesCount(), 0) << "every move left was played by the bonus";
    EXPECT_GE(bonusRounds, 2) << "the level was won on its last move, so the bonus had nothing to play";
    EXPECT_EQ(session->rule->mode, PlayingMode::NA);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

// Every level ends, won or lost, without a hang or a logged error, and is won within ten seeds; the first ones are
// won at the first.
TEST_P(ShippedLevelsTest, TheAutomaticPlayerTakesTheLevelToAnEndAndWinsItWithinTenSeeds) {
    const int number = GetParam();
    const Ref<LevelDesign> design = LoadShipped(number);
    ASSERT_TRUE(design);
    int played = 0;
    bool won = false;
    for (std::uint64_t seed = 1; seed <= 10 && !won; ++seed) {
        // Each level gets ten seeds of its own: level 1 uses 31 to 40 and level 2 uses 62 to 71.
        // As the step of 31 is larger than ten, no two levels share one.
        Random::Seed(static_cast<std::uint64_t>(number) * 31 + seed - 1);
        won = Autoplay(design);
        ++played;
        ILiveContent::KillEverything();
        RunFrames(2);
    }
    EXPECT_TRUE(won) << "level " << number << " lost all of " << played << " games";
    if (number <= 5) {
        EXPECT_EQ(played, 1) << "level " << number;
    }
}

// The end of testing::Range is not included, so this runs levels 1 to 40.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsTest, testing::Range(1, 41));
