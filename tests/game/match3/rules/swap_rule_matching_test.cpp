/*
 * Draws small letter boards and checks how the swap rule finds matches, scores them, turns them
 * into special pieces, searches for moves and shows hints. Most tests call the fixture's bare rule
 * on a drawn board, so no frames run and the results can be read at once. The tests of batches add
 * a session that does not play, because they start the matching routine by hand. The hint tests
 * start a whole level and advance frames, since they depend on modes and elapsed time. Slots, the
 * last swap and the hint outline are static, so a test that draws several boards has to empty the
 * slot lists between them.
 */
#include <algorithm>

#include "../rules_fixture.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/view/meshes/slot_renderer.h"

#include <gmock/gmock.h>

using namespace Velder;
using testing::UnorderedElementsAre;

namespace {

class SwapRuleMatchingTest : public Testing::RulesTest {
protected:
    // The null second argument means that no cells are excluded; the test of excluded cells passes
    // a list there instead.
    Ref<MatchThreeSwapRule::Solution> Analyse(int x, int y) { return rule->MatchAnaliz(At(x, y), nullptr); }

    /// A current session of a board of that size whose rule never runs, for batches started by hand.
    void StartSessionWithoutPlay(int width, int height) {
        // The strings hold one character per column and one string per row, so a width of 3 and a
        // height of 1 give a single "---". The pieces come from a separate DrawBoard call.
        std::vector<std::string> rows(static_cast<std::size_t>(height),
                                      std::string(static_cast<std::size_t>(width), '-'));
        SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(LevelDocument(rows, 10, 0, false)));
    }
};

} // namespace

TEST_F(SwapRuleMatchingTest, MatchesAreWorthTheirShape) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int2 centre;
        int count;
        int potential;
        bool horizontal, vertical, square;
    };
    // Strings run from the top row down while y counts up from the bottom, so the centre {0, 0} of
    // the corner board is the first letter of its last string. That corner has three reds up and
    // three across that share the centre, which makes 5 pieces and not 6.
    const Case cases[] = {
        {"three in a row", {"RRRG"}, {0, 0}, 3, 12, true, false, false},
        {"four in a row", {"RRRR"}, {1, 0}, 4, 80, true, false, false},
        {"five in a row", {"RRRRR"}, {2, 0}, 5, 100, true, false, false},
        {"a corner", {"RGG", "RGG", "RRR"}, {0, 0}, 5, 112, true, true, false},
        {"a lone square", {"RRG", "RRG"}, {0, 0}, 4, 40, false, false, true},
        {"a line with a square at its end", {"GRR", "RRR"}, {2, 0}, 5, 62, true, false, true},
    };
    for (const Case& c : cases) {
        DrawBoard(c.board);
        const Ref<MatchThreeSwapRule::Solution> solution = Analyse(c.centre.x, c.centre.y);
        ASSERT_TRUE(solution) << c.name;
        EXPECT_EQ(solution->count, c.count) << c.name;
        EXPECT_EQ(static_cast<int>(solution->contents.size()), c.count) << c.name;
        EXPECT_EQ(solution->potential, c.potential) << c.name;
        EXPECT_EQ(solution->horizontal, c.horizontal) << c.name;
        EXPECT_EQ(solution->vertical, c.vertical) << c.name;
        EXPECT_EQ(solution->square, c.square) << c.name;
        // The row of four is analysed from x = 1 and the row of five from x = 2, so a result
        // merely listed from left to right would fail here.
        EXPECT_EQ(solution->contents.front(), At(c.centre.x, c.centre.y)->Chip()) << "the centre comes first";
        // The next case draws its board into the same static slot list, so the pieces and cells of
        // this one have to go first.
        ILiveContent::KillEverything();
        Slot::all.Clear();
    }
}

// The reds form only a two by two block, with no line of three. Turning squares off therefore
// removes the single match, both for one cell and for the search over the whole board.
TEST_F(SwapRuleMatchingTest, ASquareCountsOnlyWhenTheRuleAllowsSquares) {
    DrawBoard({"RRG", "RRB"});
    EXPECT_TRUE(Analyse(0, 0));
    rule->squares = false;
    EXPECT_FALSE(Analyse(0, 0));
    EXPECT_FALSE(rule->IsThereAnySolutions());
}

// Seen from (1, 0), the bottom row and the two squares to its left and right overlap. Added up
// they would give 3 + 4 + 4 = 11 pieces, but the board has only 6, so shared pieces must be
// counted once.
TEST_F(SwapRuleMatchingTest, TheMiddleOfALongSideTakesTheLineAndBothSquaresOnce) {
    DrawBoard({"RRR", "RRR"});
    const Ref<MatchThreeSwapRule::Solution> solution = Analyse(1, 0);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->count, 6);
    std::vector<Ref<ISlotContent>> unique = solution->contents;
    // Sorting by address puts equal references side by side, which std::ranges::unique needs. It
    // returns the leftover tail, so a tail that starts at the end means there was no duplicate.
    std::ranges::sort(unique, {}, [](const Ref<ISlotContent>& content) { return content.Get(); });
    EXPECT_EQ(std::ranges::unique(unique).begin(), unique.end());
}

// The universal piece completes a line of three with the reds on its left and with the blues on
// its right. The two are equal in size, so blue shows which side wins a tie.
TEST_F(SwapRuleMatchingTest, AUniversalCentreTakesTheBestColourAroundItTryingTheRightFirst) {
    DrawBoard({"RRUBB"});
    const Ref<MatchThreeSwapRule::Solution> solution = Analyse(2, 0);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->color, ItemColor::Blue);
    EXPECT_EQ(solution->count, 3);
    EXPECT_EQ(At(2, 0)->Chip().As<SimpleChip>()->color, ItemColor::Universal) << "its own colour comes back";
}

// With the middle chip falling, the row breaks and (0, 0) has no partners left. With the falling
// flag on the centre itself, the other two still join it.
TEST_F(SwapRuleMatchingTest, AFallingChipIsNoMemberButCanStillBeTheCentre) {
    DrawBoard({"RRR"});
    At(1, 0)->Chip()->falling = true;
    EXPECT_FALSE(Analyse(0, 0));
    At(1, 0)->Chip()->falling = false;
    At(0, 0)->Chip()->falling = true;
    EXPECT_TRUE(Analyse(0, 0));
}

TEST_F(SwapRuleMatchingTest, ExcludedCellsStopLinesButNotSquares) {
    DrawBoard({"RRR"});
    // Without (2, 0) only two reds remain beside each other, one short of a line. The search
    // without a list still sees all three, and leaving out the middle cell breaks the row in the
    // same way.
    const std::vector<Ref<Slot>> excluded{At(2, 0)};
    EXPECT_FALSE(rule->MatchAnaliz(At(0, 0), &excluded));
    EXPECT_TRUE(rule->IsThereAnySolutions());
    EXPECT_FALSE(rule->IsThereAnySolutions({At(1, 0)}));
}

// Each entry names a piece, a shape and a count, and the list is tried in order. The two prefabs
// only need to differ, so that the result tells which entry was taken.
TEST_F(SwapRuleMatchingTest, TheFirstCombinationThatFitsTheShapeChoosesTheSpecialPiece) {
    const Ref<IChip> first = Content::GetPrefab<IChip>("LinePiece");
    const Ref<IChip> second = Content::GetPrefab<IChip>("SimpleChip");
    using Type = MatchThreeSwapRule::Combination::Type;
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int2 centre;
        std::vector<MatchThreeSwapRule::Combination> combinations;
        Ref<IChip> earned;
    };
    // The corner has 5 pieces, so it would satisfy a count of 4, yet the Lined entry passes it
    // over because it runs both ways. The row of four skips the Horizontal entry of 3 although it
    // has more than 3, so that count is matched exactly. In the last case both entries fit and the
    // earlier one wins.
    const Case cases[] = {
        {"a corner is no line but a cross",
         {"RGG", "RGG", "RRR"},
         {0, 0},
         {{first, Type::Lined, 4}, {second, Type::Cross, 5}},
         second},
        {"a cross needs no more than its count", {"RGG", "RGG", "RRR"}, {0, 0}, {{first, Type::Cross, 6}}, nullptr},
        {"a row of four takes the entry of exactly four",
         {"RRRR"},
         {1, 0},
         {{first, Type::Horizontal, 3}, {second, Type::Horizontal, 4}},
         second},
        {"a column is no row",
         {"R", "R", "R", "R"},
         {0, 1},
         {{first, Type::Horizontal, 4}, {second, Type::Vertical, 4}},
         second},
        {"a square is no line", {"RRG", "RRG"}, {0, 0}, {{first, Type::Lined, 4}, {second, Type::Square, 4}}, second},
        {"three are fewer than any entry asks", {"RRRG"}, {0, 0}, {{first, Type::Any, 4}}, nullptr},
        {"any shape fits any", {"RRRR"}, {1, 0}, {{first, Type::Any, 4}, {second, Type::Horizontal, 4}}, first},
    };
    for (const Case& c : cases) {
        StartSessionWithoutPlay(static_cast<int>(c.board.front().size()), static_cast<int>(c.board.size()));
        DrawBoard(c.board);
        rule->combinations = c.combinations;
        const Ref<MatchThreeSwapRule::Solution> solution = Analyse(c.centre.x, c.centre.y);
        ASSERT_TRUE(solution) << c.name;
        // No frame runs between starting the routine and the checks, so the routine has to choose
        // the piece and its cell before its first wait. The cell is chosen even when no piece is
        // earned.
        rule->StartRoutine(rule->MatchSolutions({solution}));
        EXPECT_EQ(solution->bomb, c.earned) << c.name;
        EXPECT_TRUE(solution->bombSlot) << c.name;
        ILiveContent::KillEverything();
        Slot::all.Clear();
        Slot::allActive.Clear();
    }
}

// Three solutions describe the same row, one from each piece. Resolving them all would use the
// same chips three times, so one is taken and the others are left without a bombSlot, which is how
// the count below tells them apart.
TEST_F(SwapRuleMatchingTest, OfMatchesSharingAPieceOnlyTheBestIsResolved) {
    StartSessionWithoutPlay(3, 1);
    DrawBoard({"RRR"});
    const std::vector<Ref<MatchThreeSwapRule::Solution>> solutions = rule->FindSolutions();
    ASSERT_EQ(solutions.size(), 3u) << "each piece of the row finds the row";
    const int before = rule->matchDate;
    rule->StartRoutine(rule->MatchSolutions(solutions));
    // The date moves by one for the batch, not by one for each of the three solutions handed in.
    EXPECT_EQ(rule->matchDate, before + 1);
    const auto resolved = std::ranges::count_if(solutions, [](const Ref<MatchThreeSwapRule::Solution>& solution) {
        return static_cast<bool>(solution->bombSlot);
    });
    EXPECT_EQ(resolved, 1);
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(At(x, 0)->Chip()->destroying) << x;
    }

    rule->StartRoutine(rule->MatchSolutions({}));
    EXPECT_EQ(rule->matchDate, before + 2) << "an empty batch still counts";
}

TEST_F(SwapRuleMatchingTest, ARefusedPieceInTheSwappedCellOfARowGivesItsPlaceToOneThatPasses) {
    // A row whose middle piece is one the condition refuses, its cell the first of the last swap.
    DrawBoard({"RRR"});
    const Ref<MatchThreeSwapRule::Solution> solution = Analyse(0, 0);
    ASSERT_TRUE(solution);
    const Ref<ISlotContent> refused = At(1, 0)->Chip();
    MatchThreeSwapRule::lastSwaped = {At(1, 0)};
    // The draw is repeated so that a choice which lands on the refused cell only now and then
    // would still be caught.
    for (int draw = 0; draw < 20; ++draw) {
        const Ref<Slot> chosen =
            solution->GetCenteredSlot([&](const Ref<ISlotContent>& content) { return content != refused; });
        ASSERT_TRUE(chosen);
        EXPECT_NE(chosen, At(1, 0));
    }
    EXPECT_EQ(solution->GetCenteredSlot(nullptr), At(1, 0)) << "without a condition the swapped cell stands";
}

// The red at (2, 1) touches (1, 0) only by a corner, so it stays out of the first group. A cell
// with no neighbour of its colour comes back as a group of one.
TEST_F(SwapRuleMatchingTest, TheFloodFillTakesTheLinkedCellsOfOneColour) {
    DrawBoard({"RGR", "RRG"});
    EXPECT_THAT(MatchThreeSwapRule::Matcher({}, At(0, 0)), UnorderedElementsAre(At(0, 0), At(1, 0), At(0, 1)));
    EXPECT_THAT(MatchThreeSwapRule::Matcher({}, At(2, 1)), UnorderedElementsAre(At(2, 1)));
}

TEST_F(SwapRuleMatchingTest, TheMoveSearchFindsEachSwapThatMatchesAndNeverTwoOfOneColour) {
    DrawBoard({"GGRG", "RRGR"});
    const std::vector<MatchThreeSwapRule::Move> moves = rule->FindMoves();
    ASSERT_FALSE(moves.empty());
    for (const MatchThreeSwapRule::Move& move : moves) {
        EXPECT_NE(ColorAt(move.from.x, move.from.y), ColorAt(move.to.x, move.to.y));
        EXPECT_GT(move.potencial, 0);
        // Moves run only to the right or upwards, so a pair of cells is reported from its left or
        // lower cell and not a second time from the other end.
        EXPECT_TRUE(move.to == move.from + int2::right || move.to == move.from + int2::up);
    }
    EXPECT_EQ(ColorAt(2, 0), ItemColor::Green) << "the search puts every chip back";
    EXPECT_EQ(ColorAt(2, 1), ItemColor::Red);
    EXPECT_TRUE(rule->IsThereAnyMoves());

    const std::optional<MatchThreeSwapRule::Move> best = MatchThreeSwapRule::GetBestMove(moves);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->from, (int2{2, 0})) << "two lines of four are worth most";
    EXPECT_EQ(best->to, (int2{2, 1}));
    // Swapping (2, 0) with (2, 1) makes the top row GGGG and the bottom row RRRR. A line of four
    // is worth 80, and a move adds up what both of its cells make: 80 + 80 = 160.
    EXPECT_EQ(best->potencial, 160);
}

TEST_F(SwapRuleMatchingTest, ABoardWithoutAMatchingSwapHasNoMove) {
    DrawBoard({"RGBY", "GBYR"});
    EXPECT_FALSE(rule->IsThereAnyMoves());
    // An empty list of moves gives an empty optional, so callers have to test the result before
    // they read it.
    EXPECT_FALSE(MatchThreeSwapRule::GetBestMove({}));
}

// Worth is compared before size: the move worth 11 loses in spite of its nine pieces. Between the
// two worth 12, four pieces beat three, and the larger stands last in the list so that taking the
// first would fail. The contents are empty references, since only their number matters here.
TEST_F(SwapRuleMatchingTest, AmongEqualMovesTheHintTakesTheOneWithMorePieces) {
    MatchThreeSwapRule::Move small{{0, 0}, {1, 0}, Make<MatchThreeSwapRule::Solution>(), 12};
    small.solution->contents.resize(3);
    MatchThreeSwapRule::Move large{{0, 1}, {1, 1}, Make<MatchThreeSwapRule::Solution>(), 12};
    large.solution->contents.resize(4);
    MatchThreeSwapRule::Move worse{{0, 2}, {1, 2}, Make<MatchThreeSwapRule::Solution>(), 11};
    worse.solution->contents.resize(9);
    EXPECT_EQ(MatchThreeSwapRule::GetBestMove({small, worse, large})->from, (int2{0, 1}));
}

TEST_F(SwapRuleMatchingTest, ColoursOfANewBoardAvoidReadyLines) {
    const std::vector<ItemColor> colors{ItemColor::Red, ItemColor::Green, ItemColor::Blue};
    using Nears = LevelRule::ColorNears;

    // Red on both sides means a red chip here would complete a line of three, so red has to drop
    // out of the draw.
    const Nears between{{Side::Left, ItemColor::Red}, {Side::Right, ItemColor::Red}};
    for (int draw = 0; draw < 30; ++draw) {
        const std::vector<ItemColor> picked =
            rule->ColorGeneration(colors, between, LevelRule::GenerationType::EvenSlots);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_NE(picked.front(), ItemColor::Red);
    }
    // Red is excluded by its neighbours and is also the only colour offered. The result is still
    // one colour and not an empty list, so the cell can be filled.
    const std::vector<ItemColor> onlyRed{ItemColor::Red};
    EXPECT_EQ(rule->ColorGeneration(onlyRed, between, LevelRule::GenerationType::OddSlots), onlyRed)
        << "red when no colour is a candidate";

    const Nears corner{{Side::Left, ItemColor::Red}, {Side::Top, ItemColor::Red}};
    bool redSeen = false;
    // One red is enough to prove that it is allowed, so the loop stops there. If the three colours
    // were equally likely, 60 draws without a red would have a chance of about 3 in 100 billion.
    for (int draw = 0; draw < 60 && !redSeen; ++draw) {
        redSeen = rule->ColorGeneration(colors, corner, LevelRule::GenerationType::EvenSlots).front() == ItemColor::Red;
    }
    EXPECT_TRUE(redSeen) << "neighbours on two sides that are not opposite exclude nothing";

    const Nears around{{Side::Left, ItemColor::Red},
                       {Side::Top, ItemColor::Green},
                       {Side::Bottom, ItemColor::Blue},
                       {Side::TopRight, ItemColor::Blue}};
    // Unlike EvenSlots, which picks one colour, the two kinds used here return the colours that
    // remain, and a single neighbour is enough to exclude its colour. Left, top and bottom use up
    // all three, so nothing remains; red on the left alone leaves green and blue in the order
    // given.
    EXPECT_TRUE(rule->ColorGeneration(colors, around, LevelRule::GenerationType::AllUnkonwn).empty());
    EXPECT_EQ(rule->ColorGeneration(colors, {{Side::Left, ItemColor::Red}}, LevelRule::GenerationType::EvenFinal),
              (std::vector<ItemColor>{ItemColor::Green, ItemColor::Blue}));
}

// The side is read from the first cell towards the second, with y growing upwards, so going from
// (1, 1) to (1, 0) is Bottom.
TEST_F(SwapRuleMatchingTest, TheHintPointsFromTheCellThatMoves) {
    EXPECT_EQ(MatchThreeSwapRule::GetSideCoordinate({1, 1}, {2, 1}), Side::Right);
    EXPECT_EQ(MatchThreeSwapRule::GetSideCoordinate({1, 1}, {0, 1}), Side::Left);
    EXPECT_EQ(MatchThreeSwapRule::GetSideCoordinate({1, 1}, {1, 0}), Side::Bottom);
    EXPECT_EQ(MatchThreeSwapRule::GetSideCoordinate({1, 1}, {1, 2}), Side::Top);
}

namespace {

/// The one move of this board puts the red chip of (2, 2) down into (2, 1), which lines up three reds in row 1.
const std::vector<std::string> oneMoveBoard{
    "GBYR",
    "BYRG",
    "RRGB",
    "YGBY",
};

/// The cells whose chip flashes as a hint: it is drawn two steps above its resting order of 1.
std::vector<int2> FlashingCells() {
    std::vector<int2> flashing;
    for (const auto& [position, slot] : Slot::all) {
        const Ref<IChip> chip = slot->Chip();
        // Chips without a normalSprite are passed over. The result follows the order of Slot::all,
        // so the tests compare it without regard to order.
        if (chip && chip->normalSprite && chip->normalSprite->sortingOrder == 3) {
            flashing.push_back(position);
        }
    }
    return flashing;
}

} // namespace

TEST_F(SwapRuleMatchingTest, AFailedSwapHintsAtOnceButWaitingWithoutADelayATutorialOrNoHintsShowNothing) {
    StartLevel(LevelDocument(oneMoveBoard, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    Project::main->hintSlotRenderer = Content::GetPrefab<SlotRenderer>();
    RunSeconds(1);
    EXPECT_TRUE(FlashingCells().empty()) << "waiting with no delay shows no hint";

    // A level that turns hints off gets none after a failed swap.
    SessionInfo::current->settings.showHints = false;
    // Trading the Y at (0, 0) for the G at (1, 0) lines up nothing, so this swap fails. The
    // outline is still null afterwards, which shows that no hint was drawn at all, not just one
    // that was hidden again.
    Rule()->SwapByPlayer(At(0, 0), Side::Right);
    RunSeconds(1);
    EXPECT_FALSE(MatchThreeSwapRule::hintsRenderer);
    SessionInfo::current->settings.showHints = true;

    // A tutorial's list of cells, even an empty one, keeps the hint away.
    Slot::interactive.emplace();
    // The hint routine is started directly, so the list of cells is the only thing that can hold
    // it back.
    Rule()->StartRoutine(Rule()->ShowHint());
    RunFrames(2);
    EXPECT_TRUE(FlashingCells().empty());
    Slot::interactive.reset();

    Rule()->SwapByPlayer(At(0, 0), Side::Right);
    RunSeconds(1);
    // The chips flash where they stand now, so the red that would move down is found at (2, 2),
    // not at (2, 1).
    EXPECT_THAT(FlashingCells(), UnorderedElementsAre(int2{0, 1}, int2{1, 1}, int2{2, 2}));
    // The outline covers the line as it will stand: the moving chip's destination, not its cell.
    ASSERT_TRUE(MatchThreeSwapRule::hintsRenderer);
    EXPECT_THAT(MatchThreeSwapRule::hintsRenderer->slots, UnorderedElementsAre(int2{0, 1}, int2{1, 1}, int2{2, 1}));
    EXPECT_TRUE(MatchThreeSwapRule::hintsRenderer->Entity()->IsActiveSelf());

    // The next swap puts it out.
    Project::onSwapStart.Raise();
    // Raising the event is enough to end the hint, with no real swap. The outline object stays
    // alive and is only switched off.
    EXPECT_FALSE(MatchThreeSwapRule::hintsRenderer->Entity()->IsActiveSelf());
    EXPECT_TRUE(FlashingCells().empty());
}

// With a delay of 10 seconds the first hint would be due 0.1 seconds after the swap begins. The
// swap has to restart the count, or the hint would appear while the pieces are still moving or
// just after.
TEST_F(SwapRuleMatchingTest, ASwapMadeJustBeforeTheHintIsDueStartsTheIdleTimeAgain) {
    StartLevel(LevelDocument(oneMoveBoard, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    Project::main->hintSlotRenderer = Content::GetPrefab<SlotRenderer>();
    Rule()->hint_delay = 10;
    Rule()->StartRoutine(Rule()->ShowHint());
    const auto hintShown = [] {
        // A hint shows itself by flashing chips or by an active outline, and either one counts.
        // The outline may not have been made yet, so it is tested for null first.
        return !FlashingCells().empty() ||
               (MatchThreeSwapRule::hintsRenderer && MatchThreeSwapRule::hintsRenderer->Entity()->IsActiveSelf());
    };

    // The player tries a swap that makes nothing a moment before the hint would have come up.
    RunSeconds(9.9f);
    ASSERT_FALSE(hintShown());
    Rule()->SwapByPlayer(At(0, 0), Side::Right);
    ASSERT_TRUE(RunUntil([&] { return !At(0, 0)->swapping; }, 2));
    RunFrames(2);
    EXPECT_FALSE(hintShown()) << "the hint counted from before the swap came up over the swapped pieces";

    // 9.3 seconds and the two frames before it stay under the delay of 10 when counted from the
    // swap's end. One more second passes it, so the hint must then be there.
    RunSeconds(9.3f);
    EXPECT_FALSE(hintShown()) << "the idle time runs from the swap's end";
    RunSeconds(1);
    EXPECT_THAT(FlashingCells(), UnorderedElementsAre(int2{0, 1}, int2{1, 1}, int2{2, 2}));
}

TEST_F(SwapRuleMatchingTest, TwoPiecesThatMixAreAMoveWorthMostUnlessOneIsAPlainChip) {
    DrawBoard({"LLB", "RGY"});
    EXPECT_FALSE(rule->IsThereAnyMoves()) << "nothing on this board lines up";

    const Ref<IChip> line = Content::GetPrefab<IChip>("LinePiece");
    const Ref<IChip> plain = Content::GetPrefab<IChip>("SimpleChip");
    ASSERT_TRUE(line && plain);
    rule->bombMixes = {BombMix{line, line, nullptr}};
    // The only mix is a line piece with a line piece, and the two stand side by side in the top
    // row. The move is worth 1000 although nothing lines up, and its solution holds just the two
    // pieces.
    std::vector<MatchThreeSwapRule::Move> moves = rule->FindMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].from, (int2{0, 1}));
    EXPECT_EQ(moves[0].to, (int2{1, 1}));
    EXPECT_EQ(moves[0].potencial, 1000);
    ASSERT_TRUE(moves[0].solution);
    EXPECT_EQ(moves[0].solution->contents, (std::vector<Ref<ISlotContent>>{At(0, 1)->Chip(), At(1, 1)->Chip()}));
    EXPECT_TRUE(rule->IsThereAnyMoves());

    // A piece mixed with a plain chip, in either order, is worth 1.
    rule->bombMixes.push_back(BombMix{plain, line, nullptr});
    moves = rule->FindMoves();
    std::vector<int> worths;
    for (const MatchThreeSwapRule::Move& move : moves) {
        worths.push_back(move.potencial);
    }
    // The line pieces touch three plain chips: R below the first, G below the second and B to its
    // right. For R and G the move starts at the plain chip, for B at the line piece, so both
    // orders of the pair are covered.
    EXPECT_THAT(worths, UnorderedElementsAre(1000, 1, 1, 1));
    EXPECT_EQ(MatchThreeSwapRule::GetBestMove(moves)->potencial, 1000);
}
