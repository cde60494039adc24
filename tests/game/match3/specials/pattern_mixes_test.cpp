/*
 * Fires mixes over 9 by 9 boards and compares the struck cells with a set worked out from
 * distances to the centre, 4, 4 in all but the corner case. The pattern tests emit a mix, prepare
 * it with two chips and activate it, either through Fire or by hand when they need to change its
 * settings or count frames. Break times come from RecordBreaks together with RunCounting, which
 * share the frame counter. The last test instead lets the swap rule choose and fire the mix, once
 * for each listed pair.
 */
#include "../shipped_board_fixture.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/pieces/bombs/node_bomb.h"
#include "game/match3/pieces/mixes/cross_explosion_mix.h"
#include "game/match3/session/project.h"

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace Velder;

namespace {

/// The mixes of the shipped table, fired over boards of plain chips as the swap rule fires them.
class PatternMixesTest : public Testing::ShippedBoardTest {
protected:
    /// Fires the mix template over the two cells, the second being the centre, and runs until it has gone.
    Ref<IChipMix> Fire(const std::string& name, int2 first, int2 second) {
        // The second cell gives both the mix's position and the second chip, so the two agree on
        // the centre. Prepare hands over the chips before Activate starts the effect.
        const Ref<IChipMix> mix = Content::Emit<IChipMix>(name);
        mix->GetTransform()->SetPosition(At(second.x, second.y)->GetTransform()->Position());
        mix->Prepare(PieceAt<IChip>(first.x, first.y), PieceAt<IChip>(second.x, second.y));
        mix->Activate();
        // The handle tests false once the mix has been destroyed, though callers can still use it
        // to search the lock list. EXPECT is used because ASSERT cannot appear in a function that
        // returns a value.
        EXPECT_TRUE(RunUntil([&] { return !mix; }, 5)) << name << " is still running";
        return mix;
    }

    /// Notes the frame in which each plain chip begins to break.
    void RecordBreaks() {
        Project::onSlotContentPrepareToDestroy.Add(&listener, [this](const Ref<ISlotContent>& content) {
            if (content->slot) {
                // A repeated emplace leaves an existing entry alone, so a cell keeps the frame of
                // its first break.
                breaks.emplace(std::pair{content->slot->X(), content->slot->Y()}, frame);
            }
        });
    }

    void RunCounting(int frames) {
        // The counter moves on after the frame has run, so breaks in the first frame are noted as
        // 0. Frames advanced by other means are not counted.
        for (int i = 0; i < frames; ++i, ++frame) {
            RunFrames(1);
        }
    }

    std::map<std::pair<int, int>, int> breaks;
    int frame = 0;
};

// The four colours shift by one from row to row, so no two cells that share a side have the same
// colour and the board starts without a match.
const std::vector<std::string> Board = {"RGBYRGBYR", "GBYRGBYRG", "BYRGBYRGB", "YRGBYRGBY", "RGBYRGBYR",
                                        "GBYRGBYRG", "BYRGBYRGB", "YRGBYRGBY", "RGBYRGBYR"};

TEST_F(PatternMixesTest, TwoRocketsClearTheRowAndColumnOfTheCentreUpToAStone) {
    std::vector<std::string> rows = Board;
    // Index 2 from the top is y 6, two cells above the centre.
    rows[4 - 2][4] = 'S';
    ASSERT_TRUE(Build(rows));
    const Ref<ISlotContent> stone = PieceAt(4, 6);
    const Ref<IChipMix> mix = Fire("RocketCross", {3, 4}, {4, 4});
    Cells expected;
    for (int i = 0; i < 9; ++i) {
        expected.insert({i, 4});
        // The column runs from y 0 up to the stone at 6 and includes it; 7 and 8 lie behind it and
        // stay.
        if (i <= 6) {
            expected.insert({4, i});
        }
    }
    EXPECT_EQ(Struck(), expected) << "the stone takes the hit and ends the upward line";
    EXPECT_TRUE(!stone || stone->destroying);
    EXPECT_FALSE(At(4, 4)->chipMix) << "the centre is free again";
    // The list is static, so an entry left behind would outlast the mix.
    EXPECT_EQ(std::ranges::count(ISlotContent::gravityLockers, Ref<ILiveContent>(mix)), 0);
}

TEST_F(PatternMixesTest, EightLinesRunFromTheCentreAndAStoneOnADiagonalStopsOnlyThatOne) {
    std::vector<std::string> rows = Board;
    rows[8 - 6][6] = 'S';
    ASSERT_TRUE(Build(rows));
    const Ref<ISlotContent> stone = PieceAt(6, 6);
    ASSERT_TRUE(stone);
    // Emitted by hand because the diagonals must be switched on before Prepare and Activate. The
    // conversion gives null if the prefab is of another type, which the assert catches.
    const Ref<CrossExplosionMix> mix = Content::Emit<IChipMix>("RocketCross").As<CrossExplosionMix>();
    ASSERT_TRUE(mix);
    mix->topRight = mix->bottomRight = mix->bottomLeft = mix->topLeft = true;
    int hits = 0;
    // Subscribed before the mix is fired, and compared with the handle taken while the stone was
    // whole.
    Project::onSlotContentPrepareToDestroy.Add(
        &listener, [&](const Ref<ISlotContent>& content) { hits += content == stone ? 1 : 0; });
    mix->Prepare(PieceAt<IChip>(3, 4), PieceAt<IChip>(4, 4));
    mix->Activate();
    ASSERT_TRUE(RunUntil([&] { return !mix; }, 5));
    Cells expected;
    for (int i = 0; i < 9; ++i) {
        expected.insert({i, 4});
        expected.insert({4, i});
        // The rising diagonal includes the stone at 6, 6 and leaves out 7, 7 and 8, 8. The falling
        // one below runs its full length from 0, 8 to 8, 0.
        if (i != 4 && i <= 6) {
            expected.insert({i, i});
        }
        if (i != 4) {
            expected.insert({i, 8 - i});
        }
    }
    EXPECT_EQ(Struck(), expected) << "the upper right diagonal ends at the stone";
    EXPECT_EQ(hits, 1) << "the stone is hit once";
    EXPECT_EQ(std::ranges::count(ISlotContent::gravityLockers, Ref<ILiveContent>(mix)), 0);
}

TEST_F(PatternMixesTest, ARocketAndABombClearThreeRowsFirstAndThreeColumnsAfterThem) {
    ASSERT_TRUE(Build(Board));
    RecordBreaks();
    const Ref<IChipMix> mix = Content::Emit<IChipMix>("WideCross");
    mix->Prepare(PieceAt<IChip>(3, 4), PieceAt<IChip>(4, 4));
    mix->Activate();
    // Frames are counted here instead of waiting for the mix to go, because the recorded breaks
    // need the frame counter. 150 frames must be enough for the mix to finish.
    RunCounting(150);
    EXPECT_FALSE(mix);
    Cells expected;
    for (int i = 0; i < 9; ++i) {
        for (int d = 3; d <= 5; ++d) {
            expected.insert({i, d});
            expected.insert({d, i});
        }
    }
    EXPECT_EQ(Struck(), expected);
    // Both cells lie four steps from the centre, one down the middle column and one along the
    // middle row, so the difference is the delay between the two stages. Dividing by Step turns
    // 0.3 seconds into frames. A cell that never broke makes at throw, which fails the test.
    EXPECT_GT(breaks.at({4, 0}), breaks.at({0, 4}) + static_cast<int>(0.3f / Step))
        << "the columns start once the rows' beams have ended";
    EXPECT_EQ(breaks.at({0, 3}), breaks.at({0, 5})) << "parallel lines break with their distance";
}

TEST_F(PatternMixesTest, TwoBombsClearASevenBySevenSquareWhoseBandEndsAtAStone) {
    std::vector<std::string> rows = Board;
    rows[8 - 6][4] = 'S';
    ASSERT_TRUE(Build(rows));
    Fire("BigExplosion", {3, 4}, {4, 4});
    Cells expected;
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            // The four bands are five cells wide and three steps long. Together they cover the 49
            // cells without the centre and the four corners, which makes 44. The stone at 4, 6 is
            // itself hit but costs the five cells of the top row, leaving 39.
            const bool band = (std::abs(dx) <= 2 && std::abs(dy) >= 1) || (std::abs(dy) <= 2 && std::abs(dx) >= 1);
            // The stone two cells up ends the upward band before its third step.
            if (band && !(dy == 3 && std::abs(dx) <= 2)) {
                expected.insert({4 + dx, 4 + dy});
            }
        }
    }
    EXPECT_EQ(Struck(), expected) << "the centre belongs to the swap, which hit it already";
}

// A band takes the cells two to its side only where they hold no stone, and goes on past them; a band that comes by
// such a stone one cell off still breaks it.
TEST_F(PatternMixesTest, AStoneTwoCellsBesideABandIsSparedByItButNotByABandThatPassesNextToIt) {
    std::vector<std::string> rows = Board;
    // The stones stand at 6, 7 and 6, 5, both two columns to the right of the centre.
    rows[8 - 7][6] = 'S';
    rows[8 - 5][6] = 'S';
    ASSERT_TRUE(Build(rows));
    Fire("BigExplosion", {3, 4}, {4, 4});
    Cells expected;
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            // This is the full shape of 44 cells. It keeps the stone at 6, 5: the upward band
            // spares it at its side, but the band to the right runs one row below it and breaks it
            // at the second step.
            if ((dx || dy) && (std::abs(dx) <= 2 || std::abs(dy) <= 2)) {
                expected.insert({4 + dx, 4 + dy});
            }
        }
    }
    // This stone is three rows up, beyond the two rows that the band to the right covers on either
    // side, so no band breaks it.
    expected.erase({6, 7});
    EXPECT_EQ(Struck(), expected) << "the upward band spares the stone at its side and reaches its third step";
}

TEST_F(PatternMixesTest, TheExplosionMixByTheCornerHitsOnlyTheCellsOfItsRingsThatExist) {
    ASSERT_TRUE(Build(Board));
    Fire("Explosion", {0, 1}, {0, 0});
    // Of the two rings only offsets of 0 to 2 exist here. The cell 2, 2 is missing because the
    // rings leave out their corners, and 0, 0 because they leave out the centre.
    EXPECT_EQ(Struck(), (Cells{{1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}}));
}

TEST_F(PatternMixesTest, TheExplosionMixHitsTwoRingsStonesAndAllAndCountsAsABomb) {
    std::vector<std::string> rows = Board;
    // The stone at 5, 5 is on the inner ring, and the outer cells behind it, such as 5, 6, are
    // still expected to be hit.
    rows[8 - 5][5] = 'S';
    ASSERT_TRUE(Build(rows));
    const int bombs = SessionInfo::current->bombCount;
    RecordBreaks();
    const Ref<IChipMix> mix = Content::Emit<IChipMix>("Explosion");
    // The count has already risen when the mix is emitted, before it is prepared or activated.
    EXPECT_EQ(SessionInfo::current->bombCount, bombs + 1);
    mix->Prepare(PieceAt<IChip>(3, 4), PieceAt<IChip>(4, 4));
    mix->Activate();
    RunCounting(60);
    EXPECT_FALSE(mix);
    Cells expected;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            // Within the 5 by 5 square a sum of 4 occurs only at the corners, such as 2 and 2.
            // Without those and the centre, 20 cells remain.
            if ((dx || dy) && std::abs(dx) + std::abs(dy) < 4) {
                expected.insert({4 + dx, 4 + dy});
            }
        }
    }
    EXPECT_EQ(Struck(), expected);
    // Cell 5, 4 is on the inner ring and 6, 4 on the outer. Their gap in frames times Step gives
    // seconds, with two frames of tolerance.
    EXPECT_NEAR((breaks.at({6, 4}) - breaks.at({5, 4})) * Step, 0.1f, 2 * Step) << "the outer ring a moment later";
}

/// Each pair of the shipped mix table, swapped on a level as the player would.
class MixTablePairTest : public Testing::ShippedBoardTest, public testing::WithParamInterface<std::pair<char, char>> {};

TEST_P(MixTablePairTest, ThePairFiresItsMixBySwappingForOneMove) {
    const auto [first, second] = GetParam();
    std::vector<std::string> rows = Board;
    // Row 4 is the middle one of nine, so it is y 4 whether counted from the top or the bottom.
    rows[4][3] = first;
    rows[4][4] = second;
    ASSERT_TRUE(Start(rows));
    // Taken before the swap, since the slots will no longer lead to these two pieces afterwards.
    const Ref<IChip> a = PieceAt<IChip>(3, 4);
    const Ref<IChip> b = PieceAt<IChip>(4, 4);
    ASSERT_TRUE(Rule()->FindBombMix(a->Name(), b->Name())) << a->Name() << " and " << b->Name();
    int broken = 0;
    Project::onSlotContentPrepareToDestroy.Add(&listener, [&](const Ref<ISlotContent>&) { ++broken; });
    Rule()->SwapByPlayer(At(3, 4), Side::Right);
    // The mode has to leave Wait first. Otherwise the next wait, which ends on Wait, would be
    // satisfied before the swap had done anything.
    ASSERT_TRUE(RunUntil([&] { return SessionInfo::current->rule->mode != PlayingMode::Wait; }, 2));
    // A board without generators that a mix has cleared may have no move left, and the level ends.
    const Ref<SessionInfo> session = SessionInfo::current;
    ASSERT_TRUE(RunUntil([&] { return session->rule->mode == PlayingMode::Wait || !session->isPlaying; }, 40));
    EXPECT_EQ(session->GetMovesCount(), 19);
    EXPECT_GE(broken, 8);
    if (first != 'C' && second != 'C') {
        // A colour bomb's partner may be a chip of another colour, which stays.
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
    } else {
        // The colour bomb may stand on either side of the pair. When both pieces are colour bombs,
        // only the first is checked.
        EXPECT_FALSE(a.Is<NodeBomb>() ? a : b) << "the colour bomb has gone";
    }
    // Also a static list: once the level has settled, the mix must have taken its own entries out.
    EXPECT_TRUE(ISlotContent::rainbowLockers.empty());
}

// The colour bomb appears both first and second, so the lookup and the swap are tried with it on
// either side.
INSTANTIATE_TEST_SUITE_P(Pairs, MixTablePairTest,
                         testing::Values(std::pair{'H', 'H'}, std::pair{'H', 'V'}, std::pair{'V', 'V'},
                                         std::pair{'H', 'X'}, std::pair{'X', 'V'}, std::pair{'X', 'X'},
                                         std::pair{'C', 'R'}, std::pair{'G', 'C'}, std::pair{'C', 'C'},
                                         std::pair{'C', 'H'}, std::pair{'V', 'C'}, std::pair{'C', 'X'},
                                         std::pair{'C', 'A'}, std::pair{'A', 'A'}, std::pair{'A', 'H'},
                                         std::pair{'V', 'A'}, std::pair{'A', 'X'}));

} // namespace
