/*
 * Rockets and area bombs are set off on small boards, and the set of cells they reach is compared
 * with one worked out by hand. A test calls Build first, since Place puts its pieces into the
 * cells that Build makes, then calls Explode and lets frames run until the piece has left its
 * cell. Struck then reads the live board for the comparison. The pieces come from prefabs that the
 * fixture's constructor registers with Content. Two further tests save pictures and check a sort
 * order.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/render/screen.h"
#include "engine/window/offscreen_context.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/bombs/cross_gray_bomb.h"
#include "game/match3/pieces/bombs/gray_bomb.h"
#include "game/match3/popups/match3_utils.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

using namespace Velder;

namespace {

/// Boards of the shipped special pieces, set off by a hit as an explosion or a match would.
class SpecialPiecesTest : public Testing::RulesTest {
protected:
    SpecialPiecesTest() {
        for (const char* path :
             {"Match3/Content/Stone", "Match3/Content/HorizontalGrayBomb", "Match3/Content/VerticalGrayBomb",
              "Match3/Content/GrayBomb", "Match3/Content/Airplane", "Match3/Content/Effects/LineBeam",
              "Match3/Content/Effects/LineStart", "Match3/Content/Effects/StoneBurst",
              "Match3/Content/Effects/ChipBurst"}) {
            // Place asks Content for a piece by its name, so a test that needs another piece has
            // to add its path to the list above.
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        Content::main->Initialize();
    }

    /// Builds the drawn board of plain chips under a session whose rule stands still.
    [[nodiscard]] bool Build(const std::vector<std::string>& rows) {
        SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(LevelDocument(rows, 20, 0, false)));
        // CreateField is a routine and needs frames to run, so Build drives them until it ends and
        // gives false when the limit of 5 is reached first. Tests assert the result before they
        // touch a cell.
        const RoutineHandle build = FieldAssistant::main->StartRoutine(FieldAssistant::main->CreateField());
        return RunUntil([&] { return !build.IsRunning(); }, 5);
    }

    template <class T = ISlotContent>
    Ref<T> Place(const std::string& name, int x, int y) {
        const Ref<ISlotContent> piece =
            FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>(name), At(x, y), ItemColor::Red);
        // Dated one back, the piece counts as older than the moment it was placed; several tests
        // set it off without a frame in between.
        --piece->birthDate;
        return piece.As<T>();
    }

    /// Runs until the piece has left its cell.
    [[nodiscard]] bool Gone(const Ref<IChip>& piece) {
        // The cell is kept from before the frames run, so the comparison stays with the place the
        // piece stood in, whatever becomes of piece->slot.
        const Ref<Slot> cell = piece->slot;
        return RunUntil([&] { return cell->Chip() != piece; }, 3);
    }

    /// The cells whose chip a hit has reached.
    std::set<std::pair<int, int>> Struck() const {
        std::set<std::pair<int, int>> cells;
        for (const auto& [position, slot] : Slot::all) {
            // A slot without a chip counts as well, since a chip that has broken and gone was
            // struck just as one still breaking. Holes have no entry in Slot::all, or they would
            // turn up here.
            if (const Ref<IChip> chip = slot->Chip(); !chip || chip->destroying) {
                cells.insert({position.x, position.y});
            }
        }
        return cells;
    }
};

using Cells = std::set<std::pair<int, int>>;

TEST_F(SpecialPiecesTest, ALineRocketClearsItsLineUpToAStoneAndNearCellsFirst) {
    ASSERT_TRUE(Build({"RGBYRGB", "GBYRGBY", "BYRGBYR"}));
    const Ref<CrossGrayBomb> rocket = Place<CrossGrayBomb>("HorizontalGrayBomb", 2, 1);
    Place("Stone", 5, 1);
    ASSERT_TRUE(rocket->IsHorizontal());
    const int rockets = SessionInfo::current->rocketCount;
    EXPECT_EQ(rockets, 1) << "a rocket is counted when it is made";

    // The frame in which each chip on the row begins to break, by its column.
    std::map<int, int> breaks;
    // The listener reads this counter by reference and both loops below go on counting in it, so
    // the frames noted in breaks share one scale.
    int frame = 0;
    Project::onSlotContentPrepareToDestroy.Add(&listener, [&](const Ref<ISlotContent>& content) {
        // The rocket and the stone are not simple chips and stay out, which leaves columns 0, 1, 3
        // and 4.
        if (content->slot && content.Is<SimpleChip>()) {
            breaks[content->slot->X()] = frame;
        }
    });
    rocket->Explode();
    EXPECT_TRUE(rocket->destroying);
    for (; frame < static_cast<int>(0.28f / Step); ++frame) {
        RunFrames(1);
    }
    EXPECT_EQ(Struck(), (Cells{{2, 1}})) << "the lines are traced only after the start";
    // The count goes on from the first loop; 120 frames in total is the cap should the rocket stay
    // in its cell.
    for (; frame < 120 && At(2, 1)->Chip() == rocket; ++frame) {
        RunFrames(1);
    }
    EXPECT_EQ(Struck(), (Cells{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}))
        << "the stone takes the hit and ends the line; the far cell and the other rows stay";
    ASSERT_EQ(breaks.size(), 4u);
    EXPECT_EQ(breaks[1], breaks[3]) << "cells at one distance break together";
    // Column 1 is one cell from the rocket and column 0 two. Breaks fall on whole frames, so the
    // difference may be off by one Step.
    EXPECT_NEAR((breaks[0] - breaks[1]) * Step, 0.03f, Step) << "each further cell 0.03 s later";
    EXPECT_NEAR((breaks[4] - breaks[1]) * Step, 0.03f, Step);
    EXPECT_FALSE(At(6, 1)->Chip()->destroying);
}

TEST_F(SpecialPiecesTest, ARocketNamedVerticalFollowsItsFlagsAndAWideOneHitsParallelLines) {
    ASSERT_TRUE(Build({"RGBYR", "GBYRG", "BYRGB", "YRGBY"}));
    const Ref<CrossGrayBomb> rocket = Place<CrossGrayBomb>("VerticalGrayBomb", 2, 1);
    // An offset of 1 adds the columns x = 1 and x = 3 to the rocket's own x = 2.
    rocket->offset = 1;
    rocket->Explode();
    ASSERT_TRUE(Gone(rocket));
    Cells expected;
    for (int y = 0; y < 4; ++y) {
        for (int x = 1; x <= 3; ++x) {
            expected.insert({x, y});
        }
    }
    // The parallel lines start one step out, as the centre line does.
    expected.erase({1, 1});
    // Twelve cells less these two leave ten. The rocket's own cell (2, 1) stays in, since the
    // rocket is used up too.
    expected.erase({3, 1});
    EXPECT_EQ(Struck(), expected);
    EXPECT_TRUE(ISlotContent::gravityLockers.empty());
}

TEST_F(SpecialPiecesTest, ARocketWithEveryFlagFiresAlongBothAxesAndDiagonals) {
    ASSERT_TRUE(Build({"RGBYR", "GBYRG", "BYRGB", "YRGBY", "RGBYR"}));
    const Ref<CrossGrayBomb> rocket = Place<CrossGrayBomb>("VerticalGrayBomb", 2, 2);
    // The column is not switched on here, because this prefab already fires along it, as the test
    // above shows.
    rocket->left = rocket->right = rocket->topLeft = rocket->topRight = rocket->bottomLeft = rocket->bottomRight = true;
    rocket->Explode();
    ASSERT_TRUE(Gone(rocket));
    Cells expected;
    for (int i = 0; i < 5; ++i) {
        expected.insert({i, 2});
        expected.insert({2, i});
        expected.insert({i, i});
        // The four lines cross in (2, 2), which the set holds once: 4 * 5 - 3 = 17 cells.
        expected.insert({i, 4 - i});
    }
    EXPECT_EQ(Struck(), expected);
}

TEST_F(SpecialPiecesTest, AnAreaBombClearsItsSquareButTheCornersAndGoesOnBehindAStoneItBreaks) {
    ASSERT_TRUE(Build({"RGBYRGB", "GBYRGBY", "BYRGBYR", "YRGBYRG", "RGBYRGB", "GBYRGBY"}));
    const Ref<GrayBomb> bomb = Place<GrayBomb>("GrayBomb", 3, 2);
    Place("Stone", 4, 2);
    EXPECT_EQ(SessionInfo::current->bombCount, 1);
    bomb->Explode();
    ASSERT_TRUE(Gone(bomb));
    Cells expected;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            // The sum reaches 4 at the corners alone, where both distances are 2, so 25 - 4 = 21
            // cells remain. The square spans x 1 to 5 and y 0 to 4, wholly on the board.
            if (std::abs(dx) + std::abs(dy) < 4) {
                expected.insert({3 + dx, 2 + dy});
            }
        }
    }
    // The stone on the right breaks under the first wave, and so no longer stops the second.
    EXPECT_EQ(Struck(), expected);
}

TEST_F(SpecialPiecesTest, AnAreaBombInACornerHitsOnlyTheBoard) {
    ASSERT_TRUE(Build({"RGBY", "GBYR", "BYRG", "YRGB"}));
    const Ref<GrayBomb> bomb = Place<GrayBomb>("GrayBomb", 0, 0);
    bomb->Explode();
    ASSERT_TRUE(Gone(bomb));
    // The quarter of the square with x and y from 0 to 2 is on the board: nine cells, less the
    // corner (2, 2).
    EXPECT_EQ(Struck(), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}));
}

TEST_F(SpecialPiecesTest, HolesInTheirWayStopNeitherARocketNorABomb) {
    // The first string is the top row, so its dots are the cells (4, 3) and (2, 0).
    ASSERT_TRUE(Build({"RGBYRGB", "GBYR.BY", "BYRGBYR", "YRGBYRG", "RG.YRGB"}));
    const Ref<CrossGrayBomb> rocket = Place<CrossGrayBomb>("HorizontalGrayBomb", 0, 0);
    const Ref<GrayBomb> bomb = Place<GrayBomb>("GrayBomb", 3, 3);
    rocket->Explode();
    bomb->Explode();
    ASSERT_TRUE(Gone(rocket));
    ASSERT_TRUE(Gone(bomb));
    Cells expected{{0, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    for (int dx = -2; dx <= 2; ++dx) {
        // The bomb stands at y = 3 and the top row is y = 4, so dy ends at 1. The wave's lowest
        // row is y = 1, which keeps it apart from the rocket's line on y = 0.
        for (int dy = -2; dy <= 1; ++dy) {
            if (std::abs(dx) + std::abs(dy) < 4 && !(dx == 1 && dy == 0)) {
                expected.insert({3 + dx, 3 + dy});
            }
        }
    }
    EXPECT_EQ(Struck(), expected) << "the line and the wave pass over the empty cells to those behind them";
}

/// With `ZARN_SHOTS` set, a picture of a board with each special piece, and of a rocket in flight, goes there.
TEST_F(SpecialPiecesTest, PictureOfTheSpecialPieces) {
    const char* folder = std::getenv("ZARN_SHOTS");
    if (!folder) {
        GTEST_SKIP() << "no folder for pictures";
    }
    Screen::SetResolution(720, 1280);
    OffscreenContext::Ensure();
    Spawn("{ tag: MainCamera, position: [2.1, 2.1, -10], Camera: { orthographic: true, orthographicSize: 4 } }");
    ASSERT_TRUE(Build({"RGBYRGB", "GBYRGBY", "BYRGBYR", "YRGBYRG", "RGBYRGB", "GBYRGBY", "BYRGBYR"}));
    Place("HorizontalGrayBomb", 1, 5);
    const Ref<CrossGrayBomb> rocket = Place<CrossGrayBomb>("VerticalGrayBomb", 5, 4);
    Place("GrayBomb", 3, 2);
    Place("Stone", 5, 0);
    RunFrames(30);
    SaveScreenshot(std::string(folder) + "/special_pieces.png");
    rocket->Explode();
    // This is a little past the 0.28 s at which the line rocket's test still finds no other cell
    // struck.
    RunFrames(static_cast<int>(0.36f / Step));
    SaveScreenshot(std::string(folder) + "/rocket_firing.png");
}

TEST_F(SpecialPiecesTest, SlotsOfSpecialPiecesSortAirplaneFirstThenRocketThenBombThenTheRest) {
    ASSERT_TRUE(Build({"RGBYRGB", "GBYRGBY", "BYRGBYR"}));
    Place("GrayBomb", 0, 0);
    Place("HorizontalGrayBomb", 1, 0);
    Place("Airplane", 2, 0);
    std::vector<Ref<Slot>> slots = {At(3, 0), At(0, 0), nullptr, At(1, 0), At(2, 0)};
    // The comparison has to accept a null slot. The plain chip's slot comes before the null in the
    // input, so a stable sort keeps them in that order even if they rank alike.
    std::ranges::stable_sort(slots, &Match3Utils::SortByPowerUpType);
    EXPECT_EQ(slots, (std::vector<Ref<Slot>>{At(2, 0), At(1, 0), At(0, 0), At(3, 0), nullptr}));
}

} // namespace
