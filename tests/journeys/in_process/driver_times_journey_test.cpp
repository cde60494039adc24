#include "in_process_journey.h"

#include "launcher/driver/game_driver.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <time.h>

namespace {

using Testing::InProcessJourney;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// Keeps the calling thread busy for that much of its processor time.
void Spend(double seconds) {
    const double until = ThreadSeconds() + seconds;
    while (ThreadSeconds() < until) {
    }
}

/// The median of the game thread's time for the frames since the last `times`, in milliseconds.
double GameThreadMedian(GameDriver& game) {
    const std::string times = game.Execute("times");
    std::smatch median;
    EXPECT_TRUE(std::regex_search(times, median, std::regex(R"(game thread median ([0-9.]+) ms)"))) << times;
    return median.empty() ? 0 : std::stod(median[1].str());
}

} // namespace

// `times` tells the game thread's time on each frame alone: what is done between two frames, here by the test and
// otherwise by a script's steps, is not counted into the frame after it.
TEST_F(InProcessJourney, TheGameThreadsTimeOfAFrameLeavesOutWhatIsDoneBetweenFrames) {
    GameDriver& game = OnTheStoryMap({});
    GameThreadMedian(game);
    for (int frame = 0; frame < 5; ++frame) {
        Spend(0.3);
        game.RunFrame();
    }
    EXPECT_LT(GameThreadMedian(game), 200);
}
