/*
 * Pins down the grid arithmetic the board relies on: parsing and printing coordinates, areas of
 * cells, distances, and the eight sides with their rotation and offsets. The tests need no engine
 * fixture, as they work on plain values alone.
 */
#include "engine/core/exception.h"
#include "game/match3/kit/grid/area.h"
#include "game/match3/kit/grid/int3.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace Ondrel::GameCore;
using testing::ElementsAre;

// Spaces are accepted only after a comma, and text around the brackets is ignored. ToString writes
// a form that Parse reads back.
TEST(GridTest, CoordinatesParseFromTheirFirstBracketedPair) {
    EXPECT_EQ(int2::Parse("(3,4)"), (int2{3, 4}));
    EXPECT_EQ(int2::Parse("(3, 4)"), (int2{3, 4}));
    EXPECT_EQ(int2::Parse("(-2,   7)"), (int2{-2, 7}));
    EXPECT_EQ(int2::Parse("cell(1,2)end"), (int2{1, 2}));
    EXPECT_EQ(int2::Parse((int2{3, -1}).ToString()), (int2{3, -1}));
    EXPECT_EQ((int2{3, -1}).ToString(), "(3, -1)");
    EXPECT_EQ(int3::Parse("(1, -2,3)"), (int3{1, -2, 3}));
}

TEST(GridTest, MalformedCoordinatesNameTheFormTheyNeed) {
    // In turn: a space before the comma, a space after the bracket, no brackets, empty text, and a
    // number too large for an int.
    for (const char* text : {"(3 ,4)", "( 3,4)", "3,4", "", "(99999999999,1)"}) {
        EXPECT_THROW(int2::Parse(text), Velder::FormatException) << text;
    }
    try {
        // The loop above already requires this text to throw, so the catch block is sure to run
        // and compare the message.
        int2::Parse("3,4");
    } catch (const Velder::FormatException& error) {
        EXPECT_STREQ(error.what(), "Can't to parse \"3,4\" to int2 format. It must have next format: (int,int)");
    }
    EXPECT_THROW(int3::Parse("(1,2)"), Velder::FormatException);
}

TEST(GridTest, AreasHaveInclusiveEdgesAndListTheirCellsColumnByColumn) {
    // The last cell is position plus size minus one: Right is 2 + 4 - 1 = 5 and Up is 3 + 2 - 1 =
    // 4.
    const area box{{2, 3}, {4, 2}};
    EXPECT_EQ(box.Left(), 2);
    EXPECT_EQ(box.Right(), 5);
    EXPECT_EQ(box.Down(), 3);
    EXPECT_EQ(box.Up(), 4);
    EXPECT_TRUE(box.IsItInclude(int2{5, 4}));
    EXPECT_FALSE(box.IsItInclude(int2{6, 4}));
    EXPECT_THAT(box.GetPoints(), ElementsAre(int2{2, 3}, int2{2, 4}, int2{3, 3}, int2{3, 4}, int2{4, 3}, int2{4, 4},
                                             int2{5, 3}, int2{5, 4}));
    // A zero width leaves no cells, so even the area's own position lies outside it.
    EXPECT_TRUE((area{{0, 0}, {0, 3}}).GetPoints().empty());
    EXPECT_FALSE((area{{0, 0}, {0, 3}}).IsItInclude(int2{0, 0}));
    EXPECT_EQ((area{{0, 0}, {9, 9}}).ToString(), "position:(0, 0) size:(9, 9)");
}

TEST(GridTest, AreasIntersectOnlyWhenTheyShareACell) {
    const area left{{0, 0}, {3, 2}};
    // The left area covers columns 0 to 2. A neighbour starting at 2 shares a column; one starting
    // at 3 only touches the edge.
    EXPECT_TRUE(left.IsItIntersect(area{{2, 0}, {3, 2}}));
    EXPECT_FALSE(left.IsItIntersect(area{{3, 0}, {3, 2}}));
    EXPECT_TRUE(left.IsItInclude(area{{1, 1}, {2, 1}}));
    EXPECT_FALSE(left.IsItInclude(area{{1, 1}, {3, 1}}));
}

TEST(GridTest, DistancesAndSideSteps) {
    // Four-side distance adds the axes, 2 + 3 = 5; eight-side distance takes the longer one, 3,
    // because a diagonal step covers both.
    EXPECT_EQ(int2::zero.FourSideDistanceTo({2, -3}), 5);
    EXPECT_EQ(int2::zero.EightSideDistanceTo({2, -3}), 3);
    EXPECT_EQ((int2{4, 4} + Side::Top), (int2{4, 5}));
    EXPECT_EQ((int2{4, 4} - Side::Top), (int2{4, 3}));
    EXPECT_EQ((int2{4, 4} + Side::Null), (int2{4, 4}));
    // The true flag swaps the axes: x = 1 goes to Z and y = 2 goes to X.
    EXPECT_EQ((int2{1, 2}).ToVector(Asix2::XZ, true), (Velder::Vector3{2, 0, 1}));
}

TEST(GridTest, SidesTurnMirrorAndSplit) {
    // Each step turns 45 degrees counter-clockwise and wraps both ways: Bottom at 270 plus 3 steps
    // is 405, which is 45, or TopRight.
    EXPECT_EQ(Utils::RotateSide(Side::Right, 2), Side::Top);
    EXPECT_EQ(Utils::RotateSide(Side::Right, -1), Side::BottomRight);
    EXPECT_EQ(Utils::RotateSide(Side::Bottom, 3), Side::TopRight);
    EXPECT_EQ(Utils::MirrorSide(Side::TopLeft), Side::BottomRight);
    for (Side side : Utils::allSides) {
        EXPECT_EQ(Utils::MirrorSide(Utils::MirrorSide(side)), side);
    }
    // Counter-clockwise from the right, in steps of 45 degrees.
    std::vector<int2> offsets;
    std::ranges::transform(Utils::allSides, std::back_inserter(offsets), &Utils::ToInt2);
    EXPECT_THAT(offsets, ElementsAre(int2{1, 0}, int2{1, 1}, int2{0, 1}, int2{-1, 1}, int2{-1, 0}, int2{-1, -1},
                                     int2{0, -1}, int2{1, -1}));
    EXPECT_EQ(Utils::ToInt2(Side::Null), int2::zero);
    EXPECT_TRUE(std::ranges::all_of(Utils::straightSides, &Utils::IsStraight));
    EXPECT_TRUE(std::ranges::none_of(Utils::slantedSides, &Utils::IsStraight));
    EXPECT_FALSE(Utils::IsStraight(Side::Null));
    // A straight side has no part along the other axis, so the split gives Null; a slanted one
    // yields its straight half.
    EXPECT_EQ(Utils::Horizontal(Side::Top), Side::Null);
    EXPECT_EQ(Utils::Vertical(Side::Left), Side::Null);
    EXPECT_EQ(Utils::Horizontal(Side::BottomLeft), Side::Left);
    EXPECT_EQ(Utils::Vertical(Side::TopRight), Side::Top);
    // The float comparison allows only a few rounding steps, so the function must return the
    // four-digit 0.7071; a full-precision root of one half would fail.
    EXPECT_FLOAT_EQ(Utils::Cos(Side::TopRight), 0.7071f);
    EXPECT_FLOAT_EQ(Utils::Sin(Side::BottomLeft), -0.7071f);
    // Angles run from 0 upwards, so the last side is 7 * 45 = 315 and not -45.
    EXPECT_FLOAT_EQ(Utils::ToAngle(Side::BottomRight), 315);
    EXPECT_EQ(Utils::ToInt2(Side::TopLeft), (int2{-1, 1}));
}
