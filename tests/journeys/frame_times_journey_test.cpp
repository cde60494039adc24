#include "journey.h"

#include <regex>
#include <string>
#include <vector>

using Testing::Journey;

// A stretch's frame figures leave out the frames in the background, where the game's own time stands and a window
// draws nothing: of a second away and the frame back, only that frame counts.
TEST_F(Journey, TheFrameFiguresLeaveOutTheBackground) {
    const std::string printed = Play("wait Accept\ntimes\nrun 1\ntimes\nminimise\nrun 1\nrestore\ntimes\n");
    std::vector<int> frames;
    const std::regex counted(R"(([0-9]+) frames: median)");
    for (auto match = std::sregex_iterator(printed.begin(), printed.end(), counted); match != std::sregex_iterator();
         ++match) {
        frames.push_back(std::stoi((*match)[1].str()));
    }
    ASSERT_EQ(frames.size(), 3U) << printed;
    EXPECT_EQ(frames[1], 60) << printed;
    EXPECT_EQ(frames[2], 1) << printed;
}
