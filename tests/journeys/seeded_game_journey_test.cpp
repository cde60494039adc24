#include "journey.h"

#include <fstream>
#include <regex>

using Testing::Journey;
namespace fs = std::filesystem;

namespace {

/// Level 31 played to its end by the automatic player: the frames that the game took and what the board's bar or the
/// win's popup shows at its end.
const std::string kPlayTheLevel = std::string(Testing::kToTheBoardFromTheMap) + "times\n"
                                                                                "autoplay\n"
                                                                                "times\n"
                                                                                "echo the end\n"
                                                                                "tree UIAssistant/Top/Bar\n"
                                                                                "tree WinPopup\n";

class SeededGame : public Journey {
protected:
    /// The frames of the level's game and the bar at its end, as the run printed them.
    std::string PlayedLevel(bool soundEffects) {
        const fs::path player = FileNamed(soundEffects ? "with_sounds.json" : "without_sounds.json");
        std::ofstream(player) << Testing::PlayerBeforeLevel(31, soundEffects);
        const fs::path directory = FileNamed(soundEffects ? "with_sounds" : "without_sounds");
        const std::string printed =
            Testing::PlayScript(FileNamed(""), directory, kPlayTheLevel, "--seed 3 --player " + player.string());
        std::smatch frames;
        const std::regex lastTimes(R"(([0-9]+) frames[^\n]*\n(the end\n[\s\S]*))");
        EXPECT_TRUE(std::regex_search(printed, frames, lastTimes)) << printed;
        return frames.empty() ? printed : frames[1].str() + " frames\n" + frames[2].str();
    }
};

} // namespace

// Which of a sound's clips plays is drawn apart from the game: with the sound effects switched off, and so no clip
// drawn, the same seed plays the same game.
TEST_F(SeededGame, TheSameSeedPlaysTheSameLevelWithTheSoundEffectsOnOrOff) {
    const std::string withSounds = PlayedLevel(true);
    EXPECT_TRUE(withSounds.find("Moves") != std::string::npos || withSounds.find("WinPopup") != std::string::npos)
        << withSounds;
    EXPECT_EQ(PlayedLevel(false), withSounds);
}
