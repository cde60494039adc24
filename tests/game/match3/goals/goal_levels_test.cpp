/*
 * Plays a small 5 by 5 level for each of seven goals and checks that it loads, shows the right
 * counter and can be won. Each entry of Levels describes one board, LevelDocument turns it into
 * level XML, and the parameterised test parses that text, checks its templates and plays it seed
 * by seed until one game is won. The panel is spawned only after Play has returned a session.
 * Session and ingredient values live in statics, so the fixture resets them when a test ends.
 */
#include "../shipped_board_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/board/slot.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/goals/ingredients_goal.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/goals/panel/target_panel.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <functional>
#include <sstream>

using namespace Velder;

namespace {

/// A small level for one goal: its board, what the goal's counter shows at the start and the icon it shows.
struct GoalLevel {
    std::string goal;
    std::string parameters;
    /// The contents of the cell besides its plain chip, and whether a plain chip goes in too.
    std::function<std::pair<std::string, bool>(int x, int y)> cell;
    std::string shown;
    std::string icon;
    int moves = 30;
};

constexpr int kSize = 5;
constexpr const char* kChip = R"(<c name="SimpleChip" type="0"><p name="color" value="0" color="100"/></c>)";

std::string LevelDocument(const GoalLevel& level) {
    std::ostringstream out;
    out << "<level type=\"SwapRule\" physic=\"Realistic\" bonus=\"\" number=\"99\" deep=\"0\" color=\"4\" size=\"("
        << kSize << ", " << kSize << ")\" moves=\"" << level.moves << "\" path=\"\"><parameters/><goals><goal type=\""
        << level.goal << "\">" << level.parameters << "</goal></goals><extensions/><slots>";
    // Rows go out from y = 4 down to y = 0. The generators sit in row 4, and each of its cells
    // gets one whatever the goal's own cell function returns.
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; ++x) {
            const auto [extra, chip] = level.cell(x, y);
            out << "<slot position=\"(" << x << ", " << y << ")\">";
            if (y == kSize - 1) {
                out << R"(<c name="Generator" type="2"/>)";
            }
            out << extra << (chip ? kChip : "") << "</slot>";
        }
    }
    out << "</slots></level>";
    return out.str();
}

// True on both diagonals of the square. They share the centre (2, 2), so a board of 5 has 5 + 5 -
// 1 = 9 such cells.
bool Diagonal(int x, int y) {
    return x == y || x + y == kSize - 1;
}

const std::vector<GoalLevel> Levels{
    {"IngredientsGoal",
     R"(<param name="target" value="2" color="100"/><param name="active" value="0" color="100"/>)"
     R"(<param name="random" value="0" color="100"/>)",
     [](int x, int y) -> std::pair<std::string, bool> {
         // Holders lie in row 0 of columns 1 and 3, and the two ingredients start in row 4 of the
         // same columns, so each has a holder straight below it. The counter's 2 is the target
         // parameter.
         std::string extra = y == 0 && (x == 1 || x == 3) ? R"(<c name="IngredientHolder" type="2"/>)" : "";
         if (y == kSize - 1 && (x == 1 || x == 3)) {
             return {extra + R"(<c name="Ingredient" type="0"/>)", false};
         }
         return {extra, true};
     },
     "2", "m3t_ingredient"},
    {"IceGoal", "",
     [](int x, int y) -> std::pair<std::string, bool> {
         return {y < 2 ? R"(<c name="Ice" type="1"><p name="layer" value="0" color="100"/></c>)" : "", true};
     },
     "10", "m3t_ice"},
    {"LiquoriceLockGoal", "",
     [](int x, int y) -> std::pair<std::string, bool> {
         // Row 4 is left out, which drops two corners from the nine diagonal cells and leaves 7.
         return {Diagonal(x, y) && y < kSize - 1 ? R"(<c name="LiquoriceLock" type="1"/>)" : "", true};
     },
     "7", "m3t_lock"},
    {"GroundGoal", "",
     [](int x, int y) -> std::pair<std::string, bool> {
         // Columns 0, 2 and 4 hold ground instead of a chip, which gives 3.
         if (y == 0 && x % 2 == 0) {
             return {R"(<c name="Ground" type="0"/>)", false};
         }
         return {"", true};
     },
     "3", "m3t_ground"},
    {"GoldBarGoal", "",
     [](int x, int y) -> std::pair<std::string, bool> {
         if (y == 0 && x % 2 == 1) {
             return {R"(<c name="GoldBar" type="0"/>)", false};
         }
         return {"", true};
     },
     "2", "m3t_gold"},
    {"CarpetGoal", "",
     [](int x, int y) -> std::pair<std::string, bool> {
         // Carpet covers the 5 cells of row 0, so the counter starts at the 25 - 5 = 20 cells
         // without it.
         return {y == 0 ? R"(<c name="Carpet" type="2"/>)" : "", true};
     },
     "20", "m3t_carpet", 60},
    {"TargetedCarpetGoal", "",
     [](int x, int y) -> std::pair<std::string, bool> {
         std::string extra = y == 0 ? R"(<c name="Carpet" type="2"/>)" : "";
         // The counter shows the 3 * 3 = 9 holder cells and not the 20 cells that are still
         // without carpet.
         if (y >= 1 && y <= 3 && x >= 1 && x <= 3) {
             extra += R"(<c name="CarpetHolder" type="2"/>)";
         }
         return {extra, true};
     },
     "9", "m3t_carpet_target", 40},
};

/// Each goal's level on the board scene's own registry, with the goal panel built once the board stands.
class GoalLevelsTest : public Testing::ShippedBoardTest, public testing::WithParamInterface<GoalLevel> {
protected:
    ~GoalLevelsTest() override {
        // These statics outlive a test, so without the reset the next goal would start with the
        // last one's session and ingredient counts.
        SessionInfo::current = nullptr;
        IngredientsGoal::activeCount = IngredientsGoal::targetCount = 0;
        IngredientsGoal::generateRandomValue = 0.4f;
    }
};

// The level loads with its goal, the panel shows the goal's counter with its icon and what is left, and the
// automatic player wins it within ten seeds, after which the counter shows a tick.
TEST_P(GoalLevelsTest, TheLevelLoadsShowsItsCounterAndCanBeWon) {
    const GoalLevel& level = GetParam();
    const Ref<LevelDesign> design = LevelDesign::FromText(LevelDocument(level));
    ASSERT_TRUE(design);
    ASSERT_EQ(design->goals.size(), 1u);
    ASSERT_TRUE(design->goals[0]->prefab) << "no template for " << level.goal;
    for (const Ref<SlotSettings>& cell : design->slots) {
        for (const Ref<SlotContent>& content : cell->content) {
            ASSERT_TRUE(Content::GetPrefab(content->name)) << content->name;
        }
    }

    int won = 0;
    // One win is enough, so the loop ends at the first won game and a lost one only moves on to
    // the next seed.
    for (std::uint64_t seed = 1; seed <= 10 && won == 0; ++seed) {
        SCOPED_TRACE(seed);
        Random::Seed(seed * 131);
        const Ref<SessionInfo> session = Play(design);
        ASSERT_TRUE(session);

        const Ref<VelderEntity> panel = Spawn("{ RectTransform: {}, TargetPanel: {} }");
        RunFrames(1);
        const std::vector<Ref<Transform>> shown = panel->GetTransform()->Children();
        ASSERT_EQ(shown.size(), 1u);
        const Ref<TargetCounter> counter = shown[0]->Entity()->GetComponent<TargetCounter>();
        ASSERT_TRUE(counter);
        ASSERT_TRUE(counter->counter);
        EXPECT_EQ(counter->counter->Text(), level.shown);
        const Ref<Transform> icon = shown[0]->Find("Icon");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Entity()->GetComponent<Image>()->GetSprite(), Resources::Load<Sprite>(level.icon));

        ASSERT_TRUE(RunUntil([&] { return !session->isPlaying; }, 900));
        won += session->IsCompletedTarget() ? 1 : 0;
        if (session->IsCompletedTarget()) {
            // A met goal shows a tick in place of its number.
            const Ref<Transform> tick = shown[0]->Find("Tick");
            ASSERT_TRUE(tick);
            EXPECT_TRUE(RunUntil([&] { return tick->Entity()->IsActiveInHierarchy(); }, 5));
            EXPECT_FALSE(counter->counter->Entity()->IsActiveSelf());
        }
        // The panel and the live pieces go before the next seed, and two frames let the removal
        // take effect before another game is set up.
        Destroy(panel);
        ILiveContent::KillEverything();
        RunFrames(2);
    }
    EXPECT_GT(won, 0) << "lost every game";
}

// The goal name becomes the test's suffix. GoogleTest needs it to be unique and made of letters,
// digits and underscores, so two levels for one goal would clash here.
INSTANTIATE_TEST_SUITE_P(Goals, GoalLevelsTest, testing::ValuesIn(Levels),
                         [](const testing::TestParamInfo<GoalLevel>& info) { return info.param.goal; });

} // namespace
