#pragma once

#include "playtest_run.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Testing {

namespace fs = std::filesystem;

/// From the first start on the story map through the map's welcome into the first level, until its mentor's first line
/// waits for a tap.
inline const std::string kToTheFirstLevelsFirstLine = "wait Accept\n"
                                                      "tap Accept\n" +
                                                      kThroughTheStoryMapsWelcome +
                                                      "tap BattleButton\n"
                                                      "wait LevelStartPopup/Play\n"
                                                      "tap LevelStartPopup/Play\n"
                                                      "wait SpeechBubble/Tap\n"
                                                      "run 1\n";

/// From the map's level button into its level, which the automatic player wins, until the mentor speaks on the map.
inline const std::string kTheNextLevelWonByTheAutomaticPlayer = "tap BattleButton\n"
                                                                "wait LevelStartPopup/Play\n"
                                                                "tap LevelStartPopup/Play\n"
                                                                "run 4\n"
                                                                "autoplay\n"
                                                                "wait WinPopup/Continue\n"
                                                                "tap WinPopup/Continue\n"
                                                                "wait Mentor/Bubble/Text\n"
                                                                "run 1\n";

/// From the first start on the story map through the mentor's welcome and the first level, which the automatic player
/// wins, until the mentor speaks on the map again.
inline const std::string kThroughTheStoryMapsFirstLevel = "wait Accept\n"
                                                          "tap Accept\n" +
                                                          kThroughTheStoryMapsWelcome +
                                                          kTheNextLevelWonByTheAutomaticPlayer;

/// On from there: the mentor's hint at the missions, the first mission and its cutscene, the mentor's hint at the
/// dragons button, and the missions, where the finished mission gives its egg.
constexpr const char* kFromTheFirstLevelToTheFirstMissionsEgg = "tap TapArea\n"
                                                                "run 1\n"
                                                                "tap mission_button_1\n"
                                                                "line\n"
                                                                "tap 640 300\n"
                                                                "line\n"
                                                                "tap 640 300\n"
                                                                "line\n"
                                                                "tap 640 300\n"
                                                                "wait BattleButton\n"
                                                                "wait Mentor/Bubble/Text\n"
                                                                "run 1\n"
                                                                "tap WyrmhallButton\n"
                                                                "wait Missions\n"
                                                                "run 1\n"
                                                                "tap Missions\n"
                                                                "wait DragonEggObtainedPopup(Clone)/Frame\n"
                                                                "run 2\n";

/// On the story map with the first mission's egg in the hatchery: the egg ready a minute later, hatched, and its dragon
/// named as offered.
constexpr const char* kTheFirstEggHatchedAndNamed = "skip 60\n"
                                                    "run 1\n"
                                                    "tap HatchingButton\n"
                                                    "wait HatchingScreen/Button\n"
                                                    "run 1\n"
                                                    "tap HatchingScreen/Button\n"
                                                    "wait HatchingScreen/Continue\n"
                                                    "tap HatchingScreen/Continue\n"
                                                    "wait RenameDragonPopup/Confirm\n"
                                                    "run 1\n"
                                                    "tap RenameDragonPopup/Confirm\n";

/// On a board after a move: the back key, the pause menu's Quit and the question's Quit, until the level's start popup
/// offers it again.
constexpr const char* kLeaveTheLevelThroughThePause = "key Escape\n"
                                                      "run 1\n"
                                                      "tap DropDownPause/Panel/Quit\n"
                                                      "wait PausePopup(Clone)/Frame/Content/Quit\n"
                                                      "run 1\n"
                                                      "tap PausePopup(Clone)/Frame/Content/Quit\n"
                                                      "wait LevelStartPopup/Play\n"
                                                      "run 1\n";

/// On the first level, from the mentor's first line to the rocket's: the lines tapped on and the swap its hand points
/// at.
inline const std::string kToTheFirstLevelsRocketLine = "tap SpeechBubble/Tap\n"
                                                       "wait SpeechBubble/Tap\n"
                                                       "run 1\n"
                                                       "tap SpeechBubble/Tap\n"
                                                       "wait Hand\n"
                                                       "run 0.5\n"
                                                       "drag 668 432 668 488\n"
                                                       "wait SpeechBubble/Tap\n"
                                                       "run 1\n"
                                                       "tap SpeechBubble/Tap\n"
                                                       "wait SpeechBubble/Tap\n"
                                                       "run 1\n"
                                                       "tap SpeechBubble/Tap\n"
                                                       "wait SpeechBubble/Tap\n"
                                                       "run 1\n"
                                                       "tap SpeechBubble/Tap\n"
                                                       "wait SpeechBubble/Tap\n"
                                                       "run 1\n";

/// On the first level, from the mentor's first line to its last one, which says the rocket's line again as his hand
/// shows the rocket.
inline const std::string kToTheFirstLevelsLastLine = kToTheFirstLevelsRocketLine + "tap SpeechBubble/Tap\n"
                                                                                   "wait SpeechBubble/Tap\n"
                                                                                   "run 1\n";

/// A player past the lessons of the first levels, before level `next` with all of its lives, with the sound effects
/// on or off.
inline std::string PlayerBeforeLevel(int next, bool soundEffects = true) {
    return R"({"level": )" + std::to_string(next - 1) +
           R"(, "level_attempts": 1, "resources": {"c": 500, "s": 0, "f": 50, "l": 5},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
 "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true, "sound_active": )" +
           (soundEffects ? "true" : "false") + R"(, "legal_version": 0, "core_islands": [1]})";
}

/// From the first start of such a player to the board of its next level, as its first move waits.
constexpr const char* kToTheBoardFromTheMap = "wait Accept\n"
                                              "tap Accept\n"
                                              "wait BattleButton\n"
                                              "run 3\n"
                                              "tap BattleButton\n"
                                              "wait LevelStartPopup/Play\n"
                                              "tap LevelStartPopup/Play\n"
                                              "wait UIAssistant/Top/Bar/Moves\n";
/// From the first start of such a player to the start popup of its next level, which offers the boosters to take
/// along.
constexpr const char* kToTheStartPopupFromTheMap = "wait Accept\n"
                                                   "tap Accept\n"
                                                   "wait BattleButton\n"
                                                   "run 3\n"
                                                   "tap BattleButton\n"
                                                   "wait LevelStartPopup/Play\n"
                                                   "run 1\n";

/// Runs `playtest` beside this program on one data directory, as a fresh start of the game each time.
class Journey : public ::testing::Test {
protected:
    /// A file beside the game's data that lives as long as the test.
    fs::path FileNamed(const std::string& name) const { return _directory / name; }

    /// The options that start the story map for a new player whose state the local server hands out as given.
    std::string StoryMapPlayer(const std::string& player) const {
        const fs::path file = FileNamed("player.json");
        std::ofstream(file) << player;
        return "--variant narrative --player " + file.string();
    }

    /// The player's state as the game last saved it.
    std::string SavedPlayer() const {
        std::stringstream saved;
        saved << std::ifstream(FileNamed("game/player.json")).rdbuf();
        return saved.str();
    }

    /// What the script printed; the run fails the test unless every step succeeded and nothing was logged as an error.
    /// `options` go to `playtest` as they stand.
    std::string Play(const std::string& script, const std::string& options = "") {
        return PlayScript(_directory.Path(), _directory / "game", script, options);
    }

private:
    ScratchDirectory _directory{"journey"};
};

} // namespace Testing
