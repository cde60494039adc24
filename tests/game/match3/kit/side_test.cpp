/*
 * Checks stepping a Side round its eight directions both ways, with Null left unturned.
 */
#include "game/match3/kit/grid/side.h"

#include <gtest/gtest.h>

using namespace Ondrel::GameCore;

TEST(SideTest, TurningBackwardsWrapsRoundTheEightSides) {
    EXPECT_EQ(Utils::RotateSide(Side::Right, -2), Side::Bottom);
    // Minus 10 is a full turn of eight and two steps more.
    EXPECT_EQ(Utils::RotateSide(Side::Top, -10), Side::Right);
    EXPECT_EQ(Utils::RotateSide(Side::BottomRight, 1), Side::Right);
    EXPECT_EQ(Utils::RotateSide(Side::Null, 3), Side::Null);
}
