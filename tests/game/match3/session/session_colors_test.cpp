/*
 * Checks that the colour order is fixed without shuffling and otherwise depends only on the static
 * seed and the level.
 */
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(SessionColorsTest, TheOrderFollowsTheBoardSceneSeedAndTheLevel) {
    EXPECT_THAT(SessionInfo::ColorOrder(7, false),
                ElementsAre(ItemColor::Red, ItemColor::Green, ItemColor::Blue, ItemColor::Yellow, ItemColor::Purple,
                            ItemColor::Orange));
    // The seed 1 × level 1 shuffles a, b, c, d, e, f into e, d, b, a, f, c.
    Project::randomSeed = 1;
    // With a to f as Red, Green, Blue, Yellow, Purple and Orange, the order e, d, b, a, f, c gives
    // the colours listed here.
    EXPECT_THAT(SessionInfo::ColorOrder(1, true), ElementsAre(ItemColor::Purple, ItemColor::Yellow, ItemColor::Green,
                                                              ItemColor::Red, ItemColor::Orange, ItemColor::Blue));
    Project::randomSeed = 500;
    const std::vector<ItemColor> order = SessionInfo::ColorOrder(12, true);
    EXPECT_EQ(SessionInfo::ColorOrder(12, true), order);
    EXPECT_NE(SessionInfo::ColorOrder(13, true), order);
    // Sorting shows that the shuffle only reorders: no colour is lost or repeated.
    std::vector<ItemColor> sorted = order;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, SessionInfo::ColorOrder(12, false));
}
