#pragma once

#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Testing {

namespace fs = std::filesystem;

/// Runs `playtest` beside this program on one data directory, as a fresh start of the game each time.
class Journey : public ::testing::Test {
protected:
    /// A file beside the game's data that lives as long as the test.
    fs::path FileNamed(const std::string& name) const { return _directory / name; }

    /// What the script printed; the run fails the test unless every step succeeded and nothing was logged as an error.
    /// `options` go to `playtest` as they stand.
    std::string Play(const std::string& script, const std::string& options = "") {
        const fs::path steps = _directory / "steps.txt";
        const fs::path output = _directory / "output.txt";
        std::ofstream(steps) << script;
        const fs::path playtest = fs::read_symlink("/proc/self/exe").parent_path() / "playtest";
        const std::string command = playtest.string() + " " + options + " --data-dir " +
                                    (_directory / "game").string() + " < " + steps.string() + " > " + output.string() +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream printed;
        printed << std::ifstream(output).rdbuf();
        EXPECT_EQ(status, 0) << printed.str();
        return printed.str();
    }

private:
    ScratchDirectory _directory{"journey"};
};

} // namespace Testing
