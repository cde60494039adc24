#include "journey.h"

#include <algorithm>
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

/// The mentor's line on the clock, which level 21 opens with, tapped away.
constexpr const char* kPastTheClocksLesson = "wait SpeechBubble/Tap\n"
                                             "run 1\n"
                                             "tap SpeechBubble/Tap\n";

class TimedLevelJourney : public Journey {
protected:
    /// What level 21's clock reads at each printed tree of the steps, played from the board as it first comes up.
    std::vector<std::string> ClockReadingsOnLevel21(const std::string& steps) {
        return ClockReadings(
            Play(std::string(Testing::kToTheBoardFromTheMap) + steps, StoryMapPlayer(Testing::PlayerBeforeLevel(21))));
    }
};

} // namespace

// Level 21 gives two minutes. The goals shown over the board as it comes up take none of them, nor does the mentor's
// line on the clock; once he is done and a move can be made, the clock runs.
TEST_F(TimedLevelJourney, ATimedLevelsClockWaitsForTheGoalsShownOverTheBoardAndTheMentor) {
    const std::vector<std::string> readings = ClockReadingsOnLevel21(std::string("tree UIAssistant/Top/Bar/Goals\n"
                                                                                 "run 6\n"
                                                                                 "tree UIAssistant/Top/Bar/Goals\n") +
                                                                     kPastTheClocksLesson +
                                                                     "run 6\n"
                                                                     "tree UIAssistant/Top/Bar/Goals\n");
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[0], "2:00") << "no second goes while the goals are shown";
    EXPECT_EQ(readings[1], "2:00") << "no second goes while the mentor speaks";
    EXPECT_LT(readings[2], "2:00") << "the clock runs once the board is the player's";
    EXPECT_GE(readings[2], "1:55");
}

// A bomb and a rocket taken along drop in one after the other, the second as the board opens to the player: the clock
// stands until it is at rest, and its first second is a whole one from then.
TEST_F(TimedLevelJourney, ATimedLevelsClockWaitsForTheLastPieceTakenAlongToLand) {
    std::string player = Testing::PlayerBeforeLevel(21);
    player.replace(player.find(R"("l": 5)"), 6, R"("l": 5, "b": 1)");
    std::string steps = std::string(Testing::kToTheStartPopupFromTheMap) +
                        "tap LevelStartPopup/Frame/Content/Boosters/BoosterCell2_container\n"
                        "run 1\n"
                        "tap LevelStartPopup/Play\n"
                        "wait UIAssistant/Top/Bar/Moves\n" +
                        kPastTheClocksLesson;
    constexpr int kSamples = 90;
    constexpr float kStep = 0.1f;
    for (int sample = 0; sample < kSamples; ++sample) {
        steps += "echo sample\ntree\nrun " + std::to_string(kStep) + "\n";
    }
    const std::string printed = Play(steps, StoryMapPlayer(player));
    // Whether a piece is still falling, with its trail behind it, and what the clock reads, at each sample.
    std::vector<bool> falling;
    std::vector<std::string> readings;
    for (std::size_t at = printed.find("sample\n"); at != std::string::npos;) {
        const std::size_t next = printed.find("sample\n", at + 1);
        const std::string tree = printed.substr(at, next == std::string::npos ? std::string::npos : next - at);
        falling.push_back(tree.find("Trail(Clone)") != std::string::npos);
        const std::vector<std::string> clock = ClockReadings(tree);
        readings.push_back(clock.empty() ? "" : clock.front());
        at = next;
    }
    ASSERT_EQ(readings.size(), static_cast<std::size_t>(kSamples)) << printed;
    const auto lastFalling = std::find(falling.rbegin(), falling.rend(), true);
    ASSERT_NE(lastFalling, falling.rend()) << "the pieces taken along drop in";
    const auto landed = static_cast<int>(falling.rend() - lastFalling);
    const auto firstSecond = static_cast<int>(
        std::find_if(readings.begin(), readings.end(), [](const std::string& r) { return r != "2:00"; }) -
        readings.begin());
    ASSERT_LT(firstSecond, kSamples) << "the clock runs in the end";
    EXPECT_EQ(readings[firstSecond], "1:59");
    EXPECT_GE((firstSecond - landed) * kStep, 0.9f) << "a whole second after the last piece landed";
    EXPECT_LE((firstSecond - landed) * kStep, 1.2f);
}

// A popup over the board, here the hammer's shop, hides the board; the clock stands until the player is back.
TEST_F(TimedLevelJourney, ATimedLevelsClockStandsWhileAPopupIsOverTheBoard) {
    const std::vector<std::string> readings = ClockReadingsOnLevel21(
        std::string(kPastTheClocksLesson) + "run 8\n"
                                            "tree UIAssistant/Top/Bar/Goals\n"
                                            "tap UIAssistant/BoosterSide/BoosterPanel/Button_container\n"
                                            "wait BuyBoostersPopup(Clone)/Frame/Close\n"
                                            "run 6\n"
                                            "tap BuyBoostersPopup(Clone)/Frame/Close\n"
                                            "run 0.5\n"
                                            "tree UIAssistant/Top/Bar/Goals\n");
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_LT(readings[0], "2:00") << "the clock ran before";
    // One second may have been under way as the popup opened.
    EXPECT_LE(std::stoi(readings[0].substr(2)) - std::stoi(readings[1].substr(2)), 1)
        << readings[0] << " before, " << readings[1] << " after";
}
