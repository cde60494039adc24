#include "journey.h"

using Testing::Journey;

namespace {

/// Each seed gives the frames other lengths and the hiccups other moments of the level.
class LevelEndInAWindow : public Journey, public ::testing::WithParamInterface<int> {
protected:
    std::string Options() const {
        return StoryMapPlayer(Testing::PlayerBeforeLevel(2)) + " --uneven --seed " + std::to_string(GetParam());
    }
};

/// Level 2, played by the automatic player in frames of uneven lengths: half way the window loses the keyboard, goes
/// to the background and stalls, and from then on a press stays down on the board through the goals, the pieces that
/// go off and the win, and is let go over the win popup's Continue. Within a minute of play the popup waits for its
/// tap, which that release was not.
const std::string kThroughAWindowsHiccups = std::string(Testing::kToTheBoardFromTheMap) + "run 2\n"
                                                                                          "autoplay 8\n"
                                                                                          "focus off\n"
                                                                                          "run 1\n"
                                                                                          "focus on\n"
                                                                                          "minimise\n"
                                                                                          "run 1\n"
                                                                                          "restore\n"
                                                                                          "stall 2\n"
                                                                                          "press 640 400\n"
                                                                                          "autoplay 60\n"
                                                                                          "release 640 540\n"
                                                                                          "run 1\n"
                                                                                          "echo won\n"
                                                                                          "tree WinPopup/Continue\n"
                                                                                          "tap WinPopup/Continue\n"
                                                                                          "wait BattleButton\n"
                                                                                          "echo map\n";

} // namespace

// A real window's hiccups leave the end of a level alone: it goes on by itself to the win popup, and on to the map.
TEST_P(LevelEndInAWindow, TheLevelEndsByItselfThroughUnevenFramesAStallAHiddenWindowAndAHeldPress) {
    const std::string printed = Play(kThroughAWindowsHiccups, Options());
    const std::size_t won = printed.find("won\n");
    ASSERT_NE(won, std::string::npos) << printed;
    EXPECT_NE(printed.find("Label \"" + Testing::Said("LID_MATCH3_CONTINUE") + "\"", won), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("map\n", won), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelEndInAWindow, ::testing::Values(1, 2, 3));
