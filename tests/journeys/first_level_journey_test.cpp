#include "journey.h"

using Testing::Journey;

TEST_F(Journey, TheFirstLevelIsWonAndTheNextOneWaitsAfterARestart) {
    const std::string firstRun = Play("wait Accept\n"
                                      "tap Accept\n"
                                      "wait BattleButton\n"
                                      "tree BattleButton\n" +
                                      Testing::kThroughTheStoryMapsWelcome +
                                      "tap BattleButton\n"
                                      "wait LevelStartPopup/Play\n"
                                      "tap LevelStartPopup/Play\n"
                                      "autoplay\n"
                                      "wait WinPopup/Continue\n"
                                      "tap WinPopup/Continue\n"
                                      "wait BattleButton\n"
                                      "run 2\n"
                                      "tree BattleButton\n");
    const std::string secondRun = Play("wait BattleButton\n"
                                       "tree BattleButton\n");

    // The level button names the level that it plays; after the win it names the next one, also after the restart.
    // Whether something covers the button at that moment does not matter here.
    const auto labelAfter = [](const std::string& printed, std::size_t tree) {
        const std::size_t label = printed.find("Label", tree);
        return label == std::string::npos ? std::string() : printed.substr(label, printed.find('\n', label) - label);
    };
    const std::size_t firstTree = firstRun.find("BattleButton [");
    ASSERT_NE(firstTree, std::string::npos) << firstRun;
    const std::string before = labelAfter(firstRun, firstTree);
    const std::string after = labelAfter(firstRun, firstRun.rfind("BattleButton ["));
    EXPECT_EQ(before, "Label \"1\"") << firstRun;
    EXPECT_EQ(after, "Label \"2\"") << firstRun;
    EXPECT_EQ(labelAfter(secondRun, secondRun.rfind("BattleButton [")), after) << secondRun;
    EXPECT_EQ(secondRun.find("Accept"), std::string::npos);
}

// A game closed while the loading screen still lies under the welcome popup closes that screen as it ends: the game
// is then announced as loaded, and the services that hear it must still be awake to take their requests.
TEST_F(Journey, AGameClosedUnderTheWelcomePopupLogsNoWarning) {
    for (const std::string script : {"wait Accept\n", "run 0.2\n"}) {
        const std::string printed = Play(script);
        EXPECT_EQ(printed.find("[Warning]"), std::string::npos) << script << printed;
    }
}

// The times step counts the frames since the last one, with or without drawing each of them.
TEST_F(Journey, TimesCountTheFramesSinceTheLastTimes) {
    for (const std::string options : {"", "--draw --size 320x180"}) {
        const std::string printed = Play("wait Accept\ntimes\nrun 1\ntimes\nrun 0.5\ntimes\n", options);
        std::vector<std::string> lines;
        for (std::istringstream read(printed); std::getline(read, lines.emplace_back());) {
        }
        ASSERT_GE(lines.size(), 3u) << printed;
        EXPECT_NE(lines[1].find(", 60 frames: median "), std::string::npos) << printed;
        EXPECT_NE(lines[2].find(", 30 frames: median "), std::string::npos) << printed;
        EXPECT_NE(lines[2].find("; resident "), std::string::npos) << printed;
    }
}
