#include "../rules_fixture.h"
#include "../shipped_board_fixture.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/bombs/node_bomb.h"
#include "game/match3/session/project.h"

using namespace Velder;

namespace {

/// No line stands; swapping (2, 1) with (2, 2) makes a red line on the second row, and a line piece stands at (3, 1).
const std::vector<std::string> oneMoveAndALinePiece{
    "GBYR",
    "BYRG",
    "RRGL",
    "YGBY",
};

/// Presses and releases on cells as the board's input would hand them to the rule, one frame each.
class SwapRuleInputTest : public Testing::RulesTest {
protected:
    static Vector2 PointOf(const Ref<Slot>& slot) {
        const Vector3 centre = slot->GetTransform()->Position();
        return {centre.x, centre.y};
    }

    void Tap(const Ref<Slot>& slot) const {
        Rule()->ClickControl(false, false, true, true, false, PointOf(slot));
        Rule()->ClickControl(true, false, false, false, false, PointOf(slot));
    }

    int MovesLeft() const { return SessionInfo::current->GetMovesCount(); }

    [[nodiscard]] bool RunUntilTheSwapEnds() {
        return RunUntil([&] { return !At(2, 1)->swapping; }, 5) && RunUntilMode(PlayingMode::Wait);
    }
};

TEST_F(SwapRuleInputTest, AClickSelectsACellAClickElsewhereMovesTheSelectionAndAClickOnANeighbourSwaps) {
    StartLevel(LevelDocument(oneMoveAndALinePiece, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    Tap(At(2, 1));
    EXPECT_EQ(Rule()->slotSelected, At(2, 1));
    Tap(At(0, 3));
    EXPECT_EQ(Rule()->slotSelected, At(0, 3)) << "a cell that is no neighbour takes the selection";
    Tap(At(2, 1));
    EXPECT_EQ(Rule()->slotSelected, At(2, 1));

    Tap(At(2, 2));
    EXPECT_TRUE(At(2, 1)->swapping);
    EXPECT_TRUE(At(2, 2)->swapping);
    EXPECT_FALSE(Rule()->slotSelected);
    ASSERT_TRUE(RunUntilTheSwapEnds());
    EXPECT_EQ(MovesLeft(), 9);
}

TEST_F(SwapRuleInputTest, ASecondClickOrADoubleClickOnASpecialPieceFiresIt) {
    StartLevel(LevelDocument(oneMoveAndALinePiece, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    int fired = 0;
    Project::onSwapSuccess.Add(&listener, [&fired] { ++fired; });

    Tap(At(3, 1));
    EXPECT_EQ(Rule()->slotSelected, At(3, 1));
    EXPECT_EQ(MovesLeft(), 10);
    Tap(At(3, 1));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(Rule()->slotSelected);
    EXPECT_EQ(MovesLeft(), 9);
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    // A plain chip does not go off, however it is clicked.
    Rule()->ClickControl(true, true, false, false, false, PointOf(At(0, 0)));
    RunFrames(1);
    EXPECT_EQ(MovesLeft(), 9);
}

TEST_F(SwapRuleInputTest, OutsideTheWaitForAMoveTheLastMoveTakesNoInputAndAReactionTakesClicksButNoSwap) {
    StartLevel(LevelDocument(oneMoveAndALinePiece, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    Rule()->mode = PlayingMode::Reaction;
    Tap(At(2, 1));
    EXPECT_EQ(Rule()->slotSelected, At(2, 1)) << "a click is taken";
    Tap(At(2, 2));
    EXPECT_FALSE(At(2, 1)->swapping) << "but a reaction swaps nothing";
    Rule()->UnselectCurrentSlot();

    SessionInfo::current->design->movesCount = 1;
    Rule()->mode = PlayingMode::Matching;
    Tap(At(2, 1));
    EXPECT_FALSE(Rule()->slotSelected) << "the last move waits for the board to settle";

    Rule()->mode = PlayingMode::Wait;
    Tap(At(2, 1));
    Tap(At(2, 2));
    EXPECT_TRUE(At(2, 1)->swapping);
    ASSERT_TRUE(RunUntil([&] { return !At(2, 1)->swapping; }, 5));
}

/// The shipped swap rule and pieces, with a board whose top row has empty cells beside two special pieces.
class SwapIntoAnEmptyCellTest : public Testing::ShippedBoardTest {
protected:
    static constexpr int kTop = 8;

    SwapIntoAnEmptyCellTest() { rows[0] = "RGBC-YH-R"; }

    std::vector<std::string> rows = {"RGBYRGBYR", "GBYRGBYRG", "BYRGBYRGB", "YRGBYRGBY", "RGBYRGBYR",
                                     "GBYRGBYRG", "BYRGBYRGB", "YRGBYRGBY", "RGBYRGBYR"};
};

TEST_F(SwapIntoAnEmptyCellTest, APiecePairedWithAPlainChipStaysInTheEmptyCellAndAnyOtherNeedsAMatch) {
    ASSERT_TRUE(Start(rows));
    const Ref<IChip> colourBomb = At(3, kTop)->Chip();
    ASSERT_TRUE(colourBomb.Is<NodeBomb>());
    ASSERT_TRUE(Rule()->FindBombMix(colourBomb->Name(), "SimpleChip"));

    // The colour bomb is paired with a plain chip: it moves in without a match, does not go off and costs no move.
    Rule()->SwapByPlayer(At(3, kTop), Side::Right);
    ASSERT_TRUE(RunUntil([&] { return !At(3, kTop)->swapping; }, 2));
    RunFrames(5);
    EXPECT_EQ(At(4, kTop)->Chip(), colourBomb);
    EXPECT_FALSE(At(3, kTop)->Chip());
    EXPECT_EQ(SessionInfo::current->GetMovesCount(), 20);

    // A rocket is paired with none: into an empty cell where it makes no line, it comes back.
    const Ref<IChip> rocket = At(6, kTop)->Chip();
    ASSERT_FALSE(Rule()->FindBombMix(rocket->Name(), "SimpleChip"));
    Rule()->SwapByPlayer(At(6, kTop), Side::Right);
    ASSERT_TRUE(RunUntil([&] { return !At(6, kTop)->swapping; }, 2));
    EXPECT_EQ(At(6, kTop)->Chip(), rocket);
    EXPECT_FALSE(At(7, kTop)->Chip());
    EXPECT_EQ(SessionInfo::current->GetMovesCount(), 20);
}

/// A double tap on the colour bomb, which goes off only when swapped, leaves it as it found it: the release that ends
/// the double tap is no tap of its own, so it does not select the bomb again.
TEST_F(SwapIntoAnEmptyCellTest, ADoubleTapOnAColourBombLeavesItUnselected) {
    rows[0] = "RGBYRGBYR";
    rows[4] = "RGBYCGBYR";
    ASSERT_TRUE(Start(rows));
    const Ref<Slot> bomb = At(4, 4);
    ASSERT_TRUE(bomb->Chip().Is<NodeBomb>());
    const Vector3 centre = bomb->GetTransform()->Position();
    const Vector2 point(centre.x, centre.y);
    const auto frame = [&](bool isClick, bool isDoubleClick, bool isBegan, bool isPress) {
        Rule()->ClickControl(isClick, isDoubleClick, isBegan, isPress, false, point);
        RunFrames(1);
    };

    frame(false, false, true, true);
    frame(true, false, false, false);
    ASSERT_EQ(Rule()->slotSelected, bomb) << "the first tap selects it";
    frame(false, true, true, true);
    frame(true, false, false, false);
    EXPECT_FALSE(Rule()->slotSelected);
    ASSERT_TRUE(bomb->selected);
    EXPECT_FALSE(bomb->selected->Entity()->IsActiveSelf()) << "the bomb stays framed";
    EXPECT_TRUE(bomb->Chip().Is<NodeBomb>());
    EXPECT_EQ(SessionInfo::current->GetMovesCount(), 20);
}

} // namespace
