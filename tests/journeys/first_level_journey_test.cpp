#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// Runs `playtest` beside this program on one data directory, as a fresh start of the game each time.
class Journey : public ::testing::Test {
protected:
    Journey() : _directory(fs::temp_directory_path() / ("zarn-journey-" + std::to_string(::getpid()))) {
        fs::remove_all(_directory);
        fs::create_directories(_directory);
    }
    ~Journey() override { fs::remove_all(_directory); }

    /// What the script printed; the run fails the test unless every step succeeded and nothing was logged as an error.
    std::string Play(const std::string& script) {
        const fs::path steps = _directory / "steps.txt";
        const fs::path output = _directory / "output.txt";
        std::ofstream(steps) << script;
        const fs::path playtest = fs::read_symlink("/proc/self/exe").parent_path() / "playtest";
        const std::string command = playtest.string() + " --data-dir " + (_directory / "game").string() + " < " +
                                    steps.string() + " > " + output.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream printed;
        printed << std::ifstream(output).rdbuf();
        EXPECT_EQ(status, 0) << printed.str();
        return printed.str();
    }

private:
    fs::path _directory;
};

} // namespace

TEST_F(Journey, TheFirstLevelIsWonAndTheNextOneWaitsAfterARestart) {
    const std::string firstRun = Play("wait Accept\n"
                                      "tap Accept\n"
                                      "wait BattleButton\n"
                                      "tree BattleButton\n"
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
