/*
 * Sets off colour bombs and airplanes on drawn boards, alone, in mixes and at the end of a won
 * level, and checks which cells they strike and that the static lists they use are emptied again.
 * A test acts on a board that is just built, or swaps through the rule on a started one, and then
 * steps the engine until a list fills or a piece is gone. ISlotContent::rainbowLockers filling up
 * is taken as the sign that a bomb has its colour, and Airplane::stack holds the target cells of
 * planes in flight. Listeners must be added before the action they record.
 */
#include "../shipped_board_fixture.h"
#include "engine/render/screen.h"
#include "engine/window/offscreen_context.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/pieces/blockers/carpet.h"
#include "game/match3/pieces/blockers/ice.h"
#include "game/match3/pieces/bombs/airplane.h"
#include "game/match3/pieces/bombs/cross_gray_bomb.h"
#include "game/match3/pieces/bombs/gray_bomb.h"
#include "game/match3/pieces/bombs/node_bomb.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace Velder;

namespace {

// Each row is the one above it moved on by one through R, G, B, Y, so a letter depends on row plus
// x modulo 4 and no two straight neighbours agree. Swapping two neighbours in a row lines up at
// most two of a colour, so a plain swap matches nothing. Each letter fills 12 or 13 of the 49
// cells.
const std::vector<std::string> Board = {"RGBYRGB", "GBYRGBY", "BYRGBYR", "YRGBYRG", "RGBYRGB", "GBYRGBY", "BYRGBYR"};

class ColourBombAndAirplaneTest : public Testing::ShippedBoardTest {
protected:
    /// Starts the board with a colour bomb in its middle and `partner` to its right; the bomb, or none if the level
    /// did not start.
    Ref<NodeBomb> StartWithABombBeside(char partner) {
        std::vector<std::string> rows = Board;
        // Row 3 of 7 is y 3 from either end, so the index in the drawing and the cell (3, 3)
        // agree.
        rows[3][3] = 'C';
        rows[3][4] = partner;
        return Start(rows) ? PieceAt<NodeBomb>(3, 3) : Ref<NodeBomb>();
    }

    /// An airplane with a hidden partner to its right, ready to mix: on a board only built, or on one started.
    template <class Partner>
    std::pair<Ref<Airplane>, Ref<Partner>> AnAirplaneBeside(char partner, bool started) {
        std::vector<std::string> rows = Board;
        rows[3][3] = 'A';
        rows[3][4] = partner;
        if (!(started ? Start(rows) : Build(rows))) {
            return {};
        }
        const Ref<Partner> piece = PieceAt<Partner>(4, 3);
        // The tests call Mixing themselves instead of swapping the pieces, so the partner has to
        // be hidden by hand first.
        piece->Hide();
        return {PieceAt<Airplane>(3, 3), piece};
    }

    /// The cells of the plain chips of one colour.
    Cells ColourCells(ItemColor color) const {
        Cells cells;
        for (const auto& [position, slot] : Slot::all) {
            // Special pieces are not SimpleChips and are left out, so a test that expects the
            // bomb's own cell has to add it.
            if (const Ref<SimpleChip> chip = slot->Chip().As<SimpleChip>(); chip && chip->color == color) {
                cells.insert({position.x, position.y});
            }
        }
        return cells;
    }

    /// Notes each plain chip that begins to break, and where.
    void RecordBreaks() {
        Project::onSlotContentPrepareToDestroy.Add(&listener, [this](const Ref<ISlotContent>& content) {
            if (content.Is<SimpleChip>() && content->slot) {
                // The cell is read as the break begins, while the piece still has its slot. As
                // `broken` is a set, a cell stays in it once even if pieces that came in later
                // break there as well.
                broken.insert({content->slot->X(), content->slot->Y()});
            }
        });
    }

    Cells broken;
};

TEST_F(ColourBombAndAirplaneTest, AColourBombSetOffByAHitClearsOneColourOfTheMaskAndLeaves) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'C';
    ASSERT_TRUE(Build(rows));
    const Ref<NodeBomb> bomb = PieceAt<NodeBomb>(3, 3);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(SessionInfo::current->discoBallCount, 1);
    bomb->Explode();
    ASSERT_TRUE(RunUntil([&] { return !ISlotContent::rainbowLockers.empty(); }, 2));
    const ItemColor chosen = bomb->targetColor;
    EXPECT_TRUE(ItemColorUtils::IsPhysicalColor(chosen));
    Cells expected = ColourCells(chosen);
    ASSERT_TRUE(RunUntil([&] { return !bomb; }, 8));
    expected.insert({3, 3});
    EXPECT_EQ(Struck(), expected);
    EXPECT_TRUE(ISlotContent::rainbowLockers.empty()) << "gravity is free again once the bomb has gone";
}

TEST_F(ColourBombAndAirplaneTest, AColourBombSwappedWithAChipClearsEveryChipOfThatColour) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'C';
    ASSERT_TRUE(Start(rows));
    const Ref<NodeBomb> bomb = PieceAt<NodeBomb>(3, 3);
    const ItemColor partner = At(4, 3)->GetColor();
    // The partner is swapped into the bomb's cell before the bomb goes off.
    Cells ofPartner = ColourCells(partner);
    ofPartner.erase({4, 3});
    ofPartner.insert({3, 3});
    RecordBreaks();
    Rule()->SwapByPlayer(At(3, 3), Side::Right);
    ASSERT_TRUE(RunUntil([&] { return !bomb; }, 10));
    // The Ref tests false once the bomb is destroyed, but the bomb's fields can still be read
    // through it.
    EXPECT_EQ(bomb->targetColor, partner);
    EXPECT_EQ(broken, ofPartner) << "the partner too, and nothing else";
    EXPECT_EQ(SessionInfo::current->GetMovesCount(), 19);
}

TEST_F(ColourBombAndAirplaneTest, AColourBombSwappedWithARocketTurnsItsTargetsIntoRocketsAndFiresTheTopOneFirst) {
    const Ref<NodeBomb> bomb = StartWithABombBeside('H');
    ASSERT_TRUE(bomb);
    std::map<std::pair<int, int>, std::string> copies;
    std::vector<int> firedRows;
    Project::onSlotContentAdded.Add(&listener, [&](const Ref<ISlotContent>& content) {
        // The swapped rocket was on the board before this listener was added, so it is not among
        // the copies. The second listener goes by these cells to pass over rockets that break
        // elsewhere.
        if (content.Is<CrossGrayBomb>()) {
            copies[{content->slot->X(), content->slot->Y()}] = content->Name();
        }
    });
    Project::onSlotContentPrepareToDestroy.Add(&listener, [&](const Ref<ISlotContent>& content) {
        if (content.Is<CrossGrayBomb>() && content->slot && copies.contains({content->slot->X(), content->slot->Y()})) {
            firedRows.push_back(content->slot->Y());
        }
    });
    Cells targets;
    Rule()->SwapByPlayer(At(3, 3), Side::Right);
    ASSERT_TRUE(RunUntil([&] { return !ISlotContent::rainbowLockers.empty(); }, 3));
    // Read after the swap and before the copies arrive: once a target has become a rocket,
    // ColourCells no longer finds it.
    targets = ColourCells(bomb->targetColor);
    ASSERT_TRUE(RunUntil([&] { return !bomb; }, 15));

    ASSERT_FALSE(copies.empty());
    Cells copied;
    int horizontal = 0;
    for (const auto& [cell, name] : copies) {
        copied.insert(cell);
        horizontal += name == "HorizontalGrayBomb";
        EXPECT_TRUE(name == "HorizontalGrayBomb" || name == "VerticalGrayBomb") << name;
    }
    EXPECT_EQ(copied, targets) << "every chip of the colour became a rocket";
    EXPECT_GT(horizontal, 0);
    EXPECT_LT(horizontal, static_cast<int>(copies.size())) << "each copy draws its direction anew";
    ASSERT_FALSE(firedRows.empty());
    EXPECT_EQ(firedRows.front(), std::ranges::max(copied, {}, [](const auto& cell) { return cell.second; }).second);
}

TEST_F(ColourBombAndAirplaneTest, ACopyThatArrivesWhileItsTargetIsSwappedWaitsForTheSwapAndKeepsItsCell) {
    const Ref<NodeBomb> bomb = StartWithABombBeside('A');
    ASSERT_TRUE(bomb);
    Rule()->SwapByPlayer(At(3, 3), Side::Right);
    ASSERT_TRUE(RunUntil([&] { return !ISlotContent::rainbowLockers.empty(); }, 3));
    // The player keeps swapping one of the targets with its right-hand neighbour while the strikes fly; on this
    // board such a swap matches nothing and goes back, so the cell is in a swap nearly all the time.
    Ref<Slot> target;
    // The set is sorted by x and then by y, so this takes the leftmost target that is off the
    // bomb's row. With x below 6, the neighbour at x + 1 still lies on the 7-wide board.
    for (const auto& [x, y] : ColourCells(bomb->targetColor)) {
        if (y != 3 && x < 6) {
            target = At(x, y);
            break;
        }
    }
    ASSERT_TRUE(target);
    Ref<ISlotContent> copy;
    bool copiedDuringASwap = false;
    Project::onSlotContentAdded.Add(&listener, [&](const Ref<ISlotContent>& content) {
        // The first piece added to the target's cell is the copy. Whether the cell is in a swap is
        // noted at that very moment, since the flag may have changed by the time the loop looks
        // again.
        if (content->slot == target && !copy) {
            copy = content;
            copiedDuringASwap = target->swapping;
        }
    });
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!copy && !target->swapping) {
                Rule()->StartRoutine(
                    Rule()->SwapByPlayerRoutine(target, At(target->X() + 1, target->Y()), Side::Right));
            }
            return static_cast<bool>(copy);
        },
        10));
    EXPECT_FALSE(copiedDuringASwap) << "a copy is put into a cell only once its swap has ended";
    ASSERT_TRUE(RunUntil([&] { return !target->swapping; }, 1));
    ASSERT_TRUE(copy) << "the swap's end has not thrown the copy away";
    EXPECT_EQ(target->Chip(), copy.As<IChip>());
    EXPECT_EQ(copy->slot, target);

    ASSERT_TRUE(RunUntil([&] { return !bomb; }, 15));
    // The rule looks for reactions only once every piece has come to rest.
    bool rests = false;
    // Added once the bomb has gone, so an earlier search for reactions does not count; the flag
    // stays set when the mode moves on.
    Project::onPlayingModeChanged.Add(&listener,
                                      [&](PlayingMode mode) { rests = rests || mode == PlayingMode::Reaction; });
    EXPECT_TRUE(RunUntil([&] { return rests; }, 30)) << "the board never comes to rest";
    EXPECT_EQ(Astray(), 0u) << "pieces fall without a cell of their own";
}

TEST_F(ColourBombAndAirplaneTest, AColourBombPassesOverAChipUnderABlockUnlessTheBlockHasItsColour) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'C';
    ASSERT_TRUE(Build(rows));
    const Ref<NodeBomb> bomb = PieceAt<NodeBomb>(3, 3);
    // The bottom row starts with B, so (0, 0) is blue as drawn. The chip stays in its cell under
    // the ice, which is why ColourCells still lists the cell while the bomb's targets leave it
    // out.
    ASSERT_EQ(At(0, 0)->GetColor(), ItemColor::Blue);
    const Ref<Ice> ice = FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("Ice"), At(0, 0)).As<Ice>();
    ASSERT_TRUE(ice);
    // The colour is set by hand and GetTargets is asked directly, so nothing breaks and one board
    // serves all three cases.
    bomb->targetColor = ItemColor::Blue;
    const auto targets = [&] {
        Cells cells;
        for (const Ref<Slot>& slot : bomb->GetTargets(nullptr)) {
            cells.insert({slot->X(), slot->Y()});
        }
        return cells;
    };
    Cells blue = ColourCells(ItemColor::Blue);
    EXPECT_TRUE(blue.contains({0, 0}));
    blue.erase({0, 0});
    EXPECT_EQ(targets(), blue);

    // Under a block of the bomb's colour the chip is struck after all, and under one of another colour it is not.
    ice->color = ItemColor::Blue;
    blue.insert({0, 0});
    EXPECT_EQ(targets(), blue);
    ice->color = ItemColor::Red;
    blue.erase({0, 0});
    EXPECT_EQ(targets(), blue);
}

TEST_F(ColourBombAndAirplaneTest, TwoColourBombsHitEverythingThatCanBreak) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'C';
    rows[3][4] = 'C';
    rows[0][6] = 'S';
    ASSERT_TRUE(Start(rows));
    const Ref<NodeBomb> bomb = PieceAt<NodeBomb>(3, 3);
    // Row 0, column 6 of the drawing is the cell (6, 6). Struck looks at chips, so the stone is
    // held here and checked by itself.
    const Ref<ISlotContent> stone = PieceAt(6, 6);
    Rule()->SwapByPlayer(At(3, 3), Side::Right);
    ASSERT_TRUE(RunUntil([&] { return !bomb; }, 10));
    EXPECT_EQ(Struck(), AllBut({}));
    EXPECT_TRUE(!stone || stone->destroying) << "blocks are hit too";
}

TEST_F(ColourBombAndAirplaneTest, QuittingDuringAColourBombLeavesGravityWorking) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'C';
    ASSERT_TRUE(Build(rows));
    const Ref<NodeBomb> bomb = PieceAt<NodeBomb>(3, 3);
    bomb->Explode();
    ASSERT_TRUE(RunUntil([&] { return !ISlotContent::rainbowLockers.empty(); }, 2));
    // A bomb cut short, as when the level is left, leaves the lockers with its life.
    bomb->Kill();
    EXPECT_TRUE(ISlotContent::rainbowLockers.empty());
    EXPECT_EQ(std::ranges::count(ISlotContent::gravityLockers, Ref<ILiveContent>(bomb)), 0);

    // A locker that belongs to no bomb is put in, so the list being empty afterwards shows that
    // RemoveField cleared it.
    ISlotContent::rainbowLockers.push_back(Spawn("{ Slot: {} }")->GetComponent<Slot>());
    FieldAssistant::main->RemoveField();
    EXPECT_TRUE(ISlotContent::rainbowLockers.empty()) << "the board's end frees both lists";
    EXPECT_TRUE(ISlotContent::gravityLockers.empty()) << "the strikes still in flight among them";
    // Whatever has outlived the board gets three frames to run, and an exception logged by it
    // would fail the test.
    RunFrames(3);
}

TEST_F(ColourBombAndAirplaneTest, AWonLevelsPiecesGoOffAirplanesFirstThenRocketsThenBombsThenTheRest) {
    std::vector<std::string> rows = Board;
    // The pieces lie on a diagonal as colour bomb, area bomb, rocket, airplane, rocket, so a plain
    // scan by column or by row would not give the order expected below.
    rows[0][0] = 'C';
    rows[1][1] = 'X';
    rows[2][2] = 'H';
    rows[3][3] = 'A';
    rows[4][4] = 'V';
    ASSERT_TRUE(Build(rows));
    std::vector<std::string> order;
    for (const Ref<Slot>& cell : Rule()->FindPowerups()) {
        order.push_back(cell->GetCurrentContent()->Name());
    }
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], "Airplane");
    EXPECT_THAT(std::vector(order.begin() + 1, order.begin() + 3),
                testing::UnorderedElementsAre("HorizontalGrayBomb", "VerticalGrayBomb"));
    EXPECT_EQ(order[3], "GrayBomb");
    EXPECT_EQ(order[4], PieceAt(0, 6)->Name()) << "the colour bomb";
}

TEST_F(ColourBombAndAirplaneTest, APieceLeftOnABoardWonBeforeItsFirstMoveGoesOffAtTheLevelsEnd) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'H';
    ASSERT_TRUE(Start(rows));
    ASSERT_EQ(Rule()->matchDate, 0) << "no move has been played";
    RecordBreaks();

    // The drawn board's goal is not met by play, so the test completes it and raises the event
    // itself. The wait ends at the bonus or, if the level is over sooner, when the session stops
    // playing.
    SessionInfo::current->TestCompleteTarget();
    Project::onCompletedLevel.Raise();
    ASSERT_TRUE(
        RunUntil([this] { return Rule()->GetMode() == PlayingMode::Bonus || !SessionInfo::current->isPlaying; }, 20));

    // The row has 7 cells and the rocket takes one, which leaves 6 plain chips to break; the
    // rocket is no SimpleChip and is not recorded.
    EXPECT_GE(std::ranges::count_if(broken, [](const auto& cell) { return cell.second == 3; }), 6)
        << "the rocket was taken off its cell unfired, its row left whole";
}

// A colour bomb left on a won board goes off at the level's end and takes its colour off one piece after another, for
// longer than the second that the end gives each piece: the board does not glide away with its strikes in flight and
// its marked pieces still white, before any of them breaks. The end goes on once the bomb is done.
TEST_F(ColourBombAndAirplaneTest, AWonLevelsEndWaitsForTheLastColourBombToTakeItsColourOff) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'C';
    rows[0][0] = 'H';
    ASSERT_TRUE(Start(rows));
    const Ref<NodeBomb> bomb = PieceAt<NodeBomb>(3, 3);
    ASSERT_TRUE(bomb);
    RecordBreaks();

    SessionInfo::current->TestCompleteTarget();
    Project::onCompletedLevel.Raise();
    ASSERT_TRUE(
        RunUntil([this] { return Rule()->GetMode() == PlayingMode::Bonus || !SessionInfo::current->isPlaying; }, 30));

    EXPECT_FALSE(bomb) << "the colour bomb is still at work";
    EXPECT_TRUE(ISlotContent::gravityLockers.empty()) << "pieces are still being taken off the board";
    EXPECT_TRUE(Rule()->FindPowerups().empty());
    // The rocket's row accounts for six cells, so twelve need the bomb's colour as well. As drawn,
    // a colour has 11 or 12 chips here, at most two of them in that row, which makes 16 cells or
    // more together.
    EXPECT_GE(broken.size(), 12u)
        << "the rocket's row and the bomb's colour, which had not broken before the board went";
}

TEST_F(ColourBombAndAirplaneTest, AWonLevelsEndLeavesASpecialPieceOnARowOutOfPlayOnItsCell) {
    std::vector<std::string> rows = Board;
    rows[0][0] = 'H';
    ASSERT_TRUE(Start(rows));
    Ref<Slot> cell;
    // The rocket is looked up instead of being taken from (0, 6), so the test does not depend on
    // where it stands when the first move is due.
    for (const auto& [position, slot] : Slot::all) {
        if (slot->GetCurrentContent().Is<IBomb>()) {
            cell = slot;
        }
    }
    ASSERT_TRUE(cell);
    const Ref<ISlotContent> rocket = cell->GetCurrentContent();
    // A deep level's window has moved on past the rocket's row.
    const int row = cell->position.y;
    // The window stops short of the rocket's row: with the rocket in row 6, it starts at (0, 0)
    // and is 7 by 6, so it covers rows 0 to 5. For a rocket in row 0 that height would be 0, so
    // the window starts at row 1 instead.
    SessionInfo::current->activeArea = row == 0 ? area{{0, 1}, {7, 6}} : area{{0, 0}, {7, row}};
    Slot::CalculateActiveSlots();
    ASSERT_FALSE(cell->isActiveSlot);

    SessionInfo::current->TestCompleteTarget();
    Project::onCompletedLevel.Raise();
    bool leftItsCell = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The flag is set when the rocket still exists but its cell holds something else, so a
            // rocket that was destroyed does not count. It is checked as the engine steps, because
            // that state may not last.
            leftItsCell = leftItsCell || (rocket && cell->GetCurrentContent() != rocket);
            return Rule()->GetMode() == PlayingMode::Bonus || !SessionInfo::current->isPlaying;
        },
        30));

    EXPECT_FALSE(leftItsCell) << "the rocket was taken off its cell unfired";
}

TEST_F(ColourBombAndAirplaneTest, APieceTakenAlongDropsOntoAPlainChipAndIsSkippedWhereNoneIsLeft) {
    // The stones leave a single plain chip, in the middle, so the bomb takes the one place there
    // is and the airplane finds none.
    ASSERT_TRUE(Build({"SSS", "SRS", "SSS"}));
    const Ref<IChip> plain = At(1, 1)->Chip();
    const Vector3 rest = At(1, 1)->GetTransform()->Position();
    Rule()->StartRoutine(Rule()->UsePrebooster({"GrayBomb", "", "Airplane"}, 1));
    RunFrames(2);
    const Ref<GrayBomb> bomb = PieceAt<GrayBomb>(1, 1);
    ASSERT_TRUE(bomb) << "the one plain chip gives way to the piece";
    EXPECT_FALSE(plain);
    EXPECT_EQ(bomb->Name(), "GrayBomb");
    EXPECT_GT(bomb->GetTransform()->Position().y, rest.y) << "it drops in from above";
    RunSeconds(1);
    EXPECT_EQ(bomb->GetTransform()->Position(), rest);
    EXPECT_EQ(Rule()->FindPowerups().size(), 1u) << "no plain chip was left for the airplane";
}

TEST_F(ColourBombAndAirplaneTest, AnAirplaneStrikesItsFourNeighboursThenSendsOnePlane) {
    ASSERT_TRUE(Build({"GBYGB", "BYGBY", "YGAYG", "GBYGB", "BYGRY"}));
    const Ref<Airplane> airplane = PieceAt<Airplane>(2, 2);
    ASSERT_TRUE(airplane);
    EXPECT_EQ(SessionInfo::current->airplanesCount, 1);
    RecordBreaks();
    airplane->Explode();
    ASSERT_TRUE(RunUntil([&] { return !Airplane::stack.empty(); }, 1));
    // The plane is still in the air, so these are the four straight neighbours of (2, 2) alone.
    // The airplane's own cell is missing because it held no plain chip.
    EXPECT_EQ(broken, (Cells{{1, 2}, {3, 2}, {2, 1}, {2, 3}}));
    ASSERT_EQ(Airplane::stack.size(), 1u) << "one plane in the air";
    // Copied now, because the stack is empty once the plane has landed.
    const int2 target = Airplane::stack.front()->position;
    EXPECT_GE(target.FourSideDistanceTo({2, 2}), 2) << "not where the take-off struck";
    ASSERT_TRUE(RunUntil([&] { return Airplane::stack.empty(); }, 5));
    RunFrames(2);
    EXPECT_TRUE(broken.contains({target.x, target.y})) << "the plane hits where it lands";
    EXPECT_EQ(broken.size(), 5u);
}

TEST_F(ColourBombAndAirplaneTest, APlaneIsSentWhereTheUnfinishedGoalsGainMost) {
    ASSERT_TRUE(Start({"GBYGB", "BYGBY", "YGAYG", "GBYGB", "BYGRY"}));
    const Ref<Airplane> airplane = PieceAt<Airplane>(2, 2);
    // Only the corner chip has the colour that the goal wants; its worth outweighs any distance on this board.
    const Ref<ILevelGoal> goal = SessionInfo::current->GetGoals().front();
    ItemColor wanted = ItemColor::Unknown;
    // The corner is repainted colour by colour until the goal values it above 16, and the loop
    // stops with that colour still on it.
    for (const ItemColor color : SessionInfo::current->colorMask.Values()) {
        ISlotContent::Repaint(At(0, 4)->Chip(), color);
        if (goal->GetAssess(At(0, 4)) > 16) {
            wanted = color;
            break;
        }
    }
    ASSERT_NE(wanted, ItemColor::Unknown);
    // Other chips of the wanted colour become red, or green when red is the wanted one, so the
    // corner is left as the sole chip the goal asks for.
    for (const auto& [position, slot] : Slot::all) {
        if (position != int2(0, 4) && slot->GetColor() == wanted) {
            ISlotContent::Repaint(slot->Chip(), wanted == ItemColor::Red ? ItemColor::Green : ItemColor::Red);
        }
    }
    const Airplane::Candidates candidates = airplane->FindTargets(At(2, 2));
    // The board has 25 cells and the airplane's own is no target. Its neighbours still are, since
    // no take-off has struck them yet.
    ASSERT_EQ(candidates.size(), 24u);
    const auto best = std::ranges::max_element(candidates, {}, [](const auto& entry) { return entry.second; });
    EXPECT_EQ(best->first->position, int2(0, 4));
}

TEST_F(ColourBombAndAirplaneTest, AnAirplaneOnCarpetSpreadsItToTheCellsItsTakeOffStrikes) {
    ASSERT_TRUE(Build({"GBYGB", "BYGBY", "YGAYG", "GBYGB", "BYGRY"}));
    ASSERT_TRUE(FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("Carpet"), At(2, 2)));
    PieceAt<Airplane>(2, 2)->Explode();
    ASSERT_TRUE(RunUntil([&] { return !Airplane::stack.empty(); }, 1));
    RunFrames(2);
    for (const int2 cell : {int2(1, 2), int2(3, 2), int2(2, 1), int2(2, 3)}) {
        EXPECT_TRUE(At(cell.x, cell.y)->Has<Carpet>()) << cell.x << ", " << cell.y;
    }
    EXPECT_FALSE(At(1, 1)->Has<Carpet>()) << "only the straight neighbours";
}

TEST_F(ColourBombAndAirplaneTest, TwoAirplanesStrikeAllEightNeighboursAndSendThreePlanesToDistinctCells) {
    const auto [leader, partner] = AnAirplaneBeside<Airplane>('A', false);
    ASSERT_TRUE(leader && partner);
    RecordBreaks();
    leader->StartRoutine(leader->Mixing(partner));
    // The two waits bracket the take-off: nothing has broken after 0.25 seconds, and by 0.35 the
    // ring around (3, 3) has.
    RunSeconds(0.25f);
    EXPECT_TRUE(broken.empty()) << "the take-off waits";
    RunSeconds(0.1f);
    // The partner's cell is struck too, but its piece has already left.
    EXPECT_EQ(broken, (Cells{{2, 2}, {3, 2}, {4, 2}, {2, 3}, {2, 4}, {3, 4}, {4, 4}}));
    ASSERT_TRUE(RunUntil([&] { return Airplane::stack.size() == 3; }, 1));
    Cells targets;
    for (const Ref<Slot>& slot : Airplane::stack) {
        targets.insert({slot->X(), slot->Y()});
        EXPECT_GE(slot->position.EightSideDistanceTo({3, 3}), 2) << "no plane goes where the take-off struck";
    }
    EXPECT_EQ(targets.size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return Airplane::stack.empty(); }, 5));
    EXPECT_FALSE(leader) << "it removes itself";
}

TEST_F(ColourBombAndAirplaneTest, AnAirplaneCarryingABombSetsItOffWhereItLands) {
    const auto [leader, partner] = AnAirplaneBeside<GrayBomb>('X', false);
    ASSERT_TRUE(leader && partner);
    std::vector<Ref<ISlotContent>> dropped;
    // The drawn 'X' is on the board before this listener is added, so `dropped` holds just the
    // bombs put down later.
    Project::onSlotContentAdded.Add(&listener, [&](const Ref<ISlotContent>& content) {
        if (content.Is<GrayBomb>()) {
            dropped.push_back(content);
        }
    });
    leader->StartRoutine(leader->Mixing(partner));
    ASSERT_TRUE(RunUntil([&] { return !dropped.empty(); }, 5));
    const Ref<ISlotContent> bomb = dropped.front();
    const int2 target = bomb->slot->position;
    RunFrames(2);
    EXPECT_TRUE(bomb->destroying) << "the carried bomb goes off a frame after it is placed";
    ASSERT_TRUE(RunUntil([&] { return !bomb && Airplane::stack.empty(); }, 5));
    EXPECT_EQ(dropped.size(), 1u);
    // The offset (2, 1) shows the blast reaching two cells out, where a ring of one cell would
    // stop short. A cell off the board comes back null and is passed over.
    for (const int2 offset : {int2(1, 0), int2(0, -1), int2(2, 1)}) {
        const Ref<Slot> near = At(target.x + offset.x, target.y + offset.y);
        if (near) {
            EXPECT_TRUE(!near->Chip() || near->Chip()->destroying) << "the bomb's square around the landing";
        }
    }
}

TEST_F(ColourBombAndAirplaneTest, ACarriedBombThatArrivesWhileItsTargetIsSwappedWaitsForTheSwapAndKeepsItsCell) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'A';
    ASSERT_TRUE(Start(rows));
    const Ref<Airplane> airplane = PieceAt<Airplane>(3, 3);
    Ref<ISlotContent> bomb;
    bool placedDuringASwap = false;
    Project::onSlotContentAdded.Add(&listener, [&](const Ref<ISlotContent>& content) {
        if (content.Is<GrayBomb>() && !bomb) {
            bomb = content;
            placedDuringASwap = content->slot && content->slot->swapping;
        }
    });
    // The player swaps the target with its neighbour, which on this board matches nothing and goes back, and a
    // plane carrying a bomb arrives at the target in the middle of it.
    const Ref<Slot> target = At(1, 1);
    // The swap is started first and seen to hold the cell, so the bomb's arrival falls into the
    // middle of it. Calling EmitBomb directly also fixes the target, which a mix would choose for
    // itself.
    Rule()->StartRoutine(Rule()->SwapByPlayerRoutine(target, At(2, 1), Side::Right));
    ASSERT_TRUE(target->swapping);
    Rule()->StartRoutine(airplane->EmitBomb(target, Content::GetPrefab<IChip>("GrayBomb")));
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(bomb); }, 2));
    EXPECT_FALSE(placedDuringASwap) << "the plane puts its bomb into the cell only once the swap has ended";
    EXPECT_EQ(bomb->slot, target);
    RunFrames(2);
    EXPECT_TRUE(!bomb || bomb->destroying) << "the carried bomb goes off a frame after it is placed";
    ASSERT_TRUE(RunUntil([&] { return !bomb; }, 5));
    EXPECT_EQ(Astray(), 0u) << "pieces are without a cell of their own";
}

TEST_F(ColourBombAndAirplaneTest, ACarriedBombIsNotLeftOnABlockThatItMayNotCoverAndTheCellIsFreedAllTheSame) {
    std::vector<std::string> rows = Board;
    rows[3][3] = 'A';
    ASSERT_TRUE(Build(rows));
    const Ref<Airplane> airplane = PieceAt<Airplane>(3, 3);
    const Ref<Slot> target = At(0, 0);
    const Ref<ISlotContent> block =
        FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("UndeadBlocker"), target);
    ASSERT_TRUE(block);
    ASSERT_EQ(target->GetCurrentContent(), block);
    int dropped = 0;
    Project::onSlotContentAdded.Add(
        &listener, [&](const Ref<ISlotContent>& content) { dropped += content.Is<GrayBomb>() ? 1 : 0; });
    // The stack is filled by hand as if a plane were on its way to this cell, so finding it empty
    // later shows that the landing took the cell off.
    Airplane::stack = {target};
    Rule()->StartRoutine(airplane->EmitBomb(target, Content::GetPrefab<IChip>("GrayBomb")));
    RunFrames(3);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(target->GetCurrentContent(), block);
    EXPECT_TRUE(Airplane::stack.empty()) << "the landing ends as any other";
}

TEST_F(ColourBombAndAirplaneTest, AnAirplaneDestroyedWhileItsMixWaitsEndsTheMixWithoutActingForIt) {
    const auto [leader, partner] = AnAirplaneBeside<Airplane>('A', true);
    ASSERT_TRUE(leader && partner);
    // The mix plays the airplane's routine as its own, so the routine outlives the airplane.
    const RoutineHandle mix = Rule()->StartRoutine(leader->Mixing(partner));
    // Two airplanes strike no earlier than 0.25 seconds into their mix, as the test of the
    // take-off shows, so a hit at 0.1 falls into the wait.
    RunSeconds(0.1f);
    leader->Hit(Make<HitContext>(HitContext::Cells(At(3, 3)), HitContext::Cells(At(3, 3)), HitReason::Booster));
    ASSERT_TRUE(RunUntil([&] { return !leader; }, 2)) << "the blow destroys it";
    EXPECT_TRUE(RunUntil([&] { return !mix.IsRunning(); }, 2));
    // Acting for the airplane that is gone would throw, and the exception, logged, would fail the test.
    RunSeconds(1);
}

TEST_F(ColourBombAndAirplaneTest, PlanesPassOverCellsThatAreTakenBreakingOrNewAndTheCleanerFreesThem) {
    ASSERT_TRUE(Build({"RGBYR", "GBYRG", "BYRGB", "YRGBY", "ARGBY"}));
    const Ref<Airplane> airplane = PieceAt<Airplane>(0, 0);
    // Five cells are ruled out for five reasons: the airplane's own, one in the stack, one in the
    // hit group, one whose piece has the rule's current matchDate as its birthDate, and one whose
    // piece is breaking.
    Airplane::stack = {At(1, 1)};
    Airplane::airplaneHitGroup = {At(2, 2)};
    PieceAt(3, 3)->birthDate = SessionInfo::current->rule->matchDate;
    PieceAt(4, 4)->destroying = true;
    Cells candidates;
    for (const auto& [slot, score] : airplane->FindTargets(At(0, 0))) {
        candidates.insert({slot->X(), slot->Y()});
    }
    EXPECT_EQ(candidates, AllBut({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    Airplane::RocketChipStackCleaner cleaner;
    EXPECT_EQ(cleaner.GetReactionType(), ReactionType::Match);
    Routine react = cleaner.React();
    while (react.MoveNext()) {
    }
    EXPECT_TRUE(Airplane::stack.empty());
    EXPECT_TRUE(Airplane::airplaneHitGroup.empty());
}

TEST_F(ColourBombAndAirplaneTest, ALineOfFiveMakesAColourBombAndASquareAnAirplane) {
    ASSERT_TRUE(Start({"GBYGB", "BGRBG", "RRGRR"}));
    // The G in the middle of the bottom row changes places with the R above it, which makes RRRRR
    // along the row.
    Rule()->SwapByPlayer(At(2, 0), Side::Top);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(PieceAt<NodeBomb>(2, 0)); }, 5));
    ILiveContent::KillEverything();
    RunFrames(2);
    // The first board is five cells wide and the second four, so an entry left in these tables for
    // column 4 would count as a cell of the second board.
    Slot::all.Clear();
    Slot::allActive.Clear();

    ASSERT_TRUE(Start({"GBYG", "RRBY", "RGRB"}));
    // G and R change places in the bottom row, which becomes RRGB under RRBY: four R in a square
    // at the left. The whole board is then searched, so the test does not fix the cell in which
    // the airplane appears.
    Rule()->SwapByPlayer(At(1, 0), Side::Right);
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::ranges::any_of(Slot::all,
                                       [](const auto& entry) { return entry.second->Chip().template Is<Airplane>(); });
        },
        5));
}

/// With `ZARN_SHOTS` set, pictures of a board with a colour bomb and an airplane, of the colour bomb's sparks and an
/// airplane's planes in flight, and of two rockets' mix, go there.
TEST_F(ColourBombAndAirplaneTest, PictureOfTheColourBombTheAirplaneAndAMix) {
    const char* folder = std::getenv("ZARN_SHOTS");
    if (!folder) {
        GTEST_SKIP() << "no folder for pictures";
    }
    Screen::SetResolution(720, 1280);
    OffscreenContext::Ensure();
    Spawn("{ tag: MainCamera, position: [2.1, 2.1, -10], Camera: { orthographic: true, orthographicSize: 4 } }");
    std::vector<std::string> rows = Board;
    // Row 1 from the top is y 5 and row 5 is y 1, so the bomb stands at (1, 5) with its rocket at
    // (2, 5), and the airplanes at (5, 1) and (4, 1).
    rows[1][1] = 'C';
    rows[1][2] = 'H';
    rows[5][5] = 'A';
    rows[5][4] = 'A';
    ASSERT_TRUE(Build(rows));
    RunFrames(30);
    SaveScreenshot(std::string(folder) + "/colour_bomb_and_airplane.png");

    const Ref<NodeBomb> bomb = PieceAt<NodeBomb>(1, 5);
    const Ref<IChip> rocket = PieceAt<IChip>(2, 5);
    rocket->Hide();
    bomb->StartRoutine(bomb->Mixing(rocket));
    const Ref<Airplane> airplane = PieceAt<Airplane>(5, 1);
    const Ref<Airplane> partner = PieceAt<Airplane>(4, 1);
    partner->Hide();
    airplane->StartRoutine(airplane->Mixing(partner));
    // Both mixes were started without a frame in between, so one picture catches the bomb's sparks
    // and the planes together.
    RunSeconds(1.1f);
    SaveScreenshot(std::string(folder) + "/sparks_and_planes.png");
    ASSERT_TRUE(RunUntil([&] { return !bomb && Airplane::stack.empty(); }, 15));
    RunSeconds(1);

    ILiveContent::KillEverything();
    RunFrames(2);
    Slot::all.Clear();
    Slot::allActive.Clear();
    ASSERT_TRUE(Build(Board));
    const Ref<IChipMix> mix = Content::Emit<IChipMix>("RocketCross");
    mix->GetTransform()->SetPosition(At(3, 3)->GetTransform()->Position());
    // The mix is chosen by its name and not by its pieces, so two plain chips will do for the
    // pair.
    mix->Prepare(PieceAt<IChip>(2, 3), PieceAt<IChip>(3, 3));
    mix->Activate();
    RunSeconds(0.36f);
    SaveScreenshot(std::string(folder) + "/rockets_mix.png");
}

} // namespace
