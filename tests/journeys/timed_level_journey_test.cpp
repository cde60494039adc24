#include "journey.h"

#include <string>
#include <vector>

using Testing::Journey;

namespace {

/// The clock's readings in the printed trees, in order.
std::vector<std::string> ClockReadings(const std::string& printed) {
    std::vector<std::string> readings;
    const std::string amount = "Amount \"";
    for (std::size_t at = printed.find("TimerCounter(Clone)"); at != std::string::npos;
         at = printed.find("TimerCounter(Clone)", at + 1)) {
        const std::size_t text = printed.find(amount, at);
        if (text == std::string::npos) {
            break;
        }
        const std::size_t begin = text + amount.size();
        readings.push_back(printed.substr(begin, printed.find('"', begin) - begin));
    }
    return readings;
}

} // namespace

// Level 21 gives two minutes. The goals shown over the board as it comes up take none of them; once they are gone
// and a move can be made, the clock runs.
TEST_F(Journey, ATimedLevelsClockWaitsForTheGoalsShownOverTheBoard) {
    const std::string printed = Play(std::string(Testing::kToTheBoardFromTheMap) + "tree UIAssistant/Top/Bar/Goals\n"
                                                                                   "run 6\n"
                                                                                   "tree UIAssistant/Top/Bar/Goals\n",
                                     StoryMapPlayer(Testing::PlayerBeforeLevel(21)));
    const std::vector<std::string> readings = ClockReadings(printed);
    ASSERT_EQ(readings.size(), 2u) << printed;
    EXPECT_EQ(readings[0], "2:00") << "no second goes while the goals are shown";
    EXPECT_LT(readings[1], "2:00") << "the clock runs once the board is the player's";
    EXPECT_GE(readings[1], "1:55");
}
