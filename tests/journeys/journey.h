#pragma once

#include "playtest_run.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Testing {

namespace fs = std::filesystem;

/// From the first start on the story map into the first level, until its mentor's first line waits for a tap.
constexpr const char* kToTheFirstLevelsFirstLine = "wait Accept\n"
                                                   "tap Accept\n"
                                                   "wait BattleButton\n"
                                                   "tap BattleButton\n"
                                                   "wait LevelStartPopup/Play\n"
                                                   "tap LevelStartPopup/Play\n"
                                                   "wait SpeechBubble/Tap\n"
                                                   "run 1\n";

/// On the first level, from the mentor's first line to its last one: the lines tapped on and the swap its hand
/// points at.
constexpr const char* kToTheFirstLevelsLastLine = "tap SpeechBubble/Tap\n"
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

/// Runs `playtest` beside this program on one data directory, as a fresh start of the game each time.
class Journey : public ::testing::Test {
protected:
    /// A file beside the game's data that lives as long as the test.
    fs::path FileNamed(const std::string& name) const { return _directory / name; }

    /// What the script printed; the run fails the test unless every step succeeded and nothing was logged as an error.
    /// `options` go to `playtest` as they stand.
    std::string Play(const std::string& script, const std::string& options = "") {
        return PlayScript(_directory.Path(), _directory / "game", script, options);
    }

private:
    ScratchDirectory _directory{"journey"};
};

} // namespace Testing
