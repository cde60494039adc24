#include "../shipped_board_fixture.h"
#include "engine/core/random.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

using namespace Velder;

namespace {

/// The levels that bring in the colour bomb, the airplane and their mixes, each with the pieces it shows.
struct PieceLevel {
    int number;
    std::vector<std::string> pieces;
};

class PieceLevelsTest : public Testing::ShippedBoardTest, public testing::WithParamInterface<PieceLevel> {};

TEST_P(PieceLevelsTest, TheLevelShowsItsPiecesAndTheAutomaticPlayerTakesItToAnEnd) {
    const PieceLevel& level = GetParam();
    const Ref<LevelDesign> design = LoadShipped(level.number);
    ASSERT_TRUE(design);
    EXPECT_EQ(design->number, level.number);
    std::vector<std::string> names;
    std::vector<int> topRows(design->fieldSize.x, -1);
    for (const Ref<SlotSettings>& cell : design->slots) {
        topRows[cell->position.x] = std::max(topRows[cell->position.x], cell->position.y);
        for (const Ref<SlotContent>& content : cell->content) {
            names.push_back(content->name);
        }
    }
    for (const std::string& piece : level.pieces) {
        EXPECT_NE(std::ranges::find(names, piece), names.end()) << piece;
    }
    for (const Ref<SlotSettings>& cell : design->slots) {
        if (cell->position.y == topRows[cell->position.x]) {
            EXPECT_TRUE(cell->HasContent("Generator")) << "column " << cell->position.x << " refills";
        }
    }

    // It ends every time, without a hang or a logged error, and some of ten games are won.
    int won = 0;
    for (std::uint64_t seed = 1; seed <= 10 && won == 0; ++seed) {
        Random::Seed(seed * 31 + static_cast<std::uint64_t>(level.number));
        won += Autoplay(design) ? 1 : 0;
        ILiveContent::KillEverything();
        RunFrames(2);
    }
    EXPECT_GT(won, 0);
    EXPECT_TRUE(ISlotContent::rainbowLockers.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, PieceLevelsTest,
                         testing::Values(PieceLevel{41, {"Cake"}}, PieceLevel{43, {"Airplane", "Stone"}},
                                         PieceLevel{45, {"HorizontalGrayBomb", "VerticalGrayBomb", "GrayBomb"}},
                                         PieceLevel{47, {"Cake", "Airplane", "HorizontalGrayBomb", "GrayBomb"}}));

} // namespace
