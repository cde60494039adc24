#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Testing {

/// The `playtest` program built beside the running test program.
inline std::filesystem::path PlaytestProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "playtest";
}

/// One start of the game under `playtest` on `dataDirectory`, played by `script` to its end; says what it printed. The
/// test fails unless every step succeeded and nothing was logged as an error. The script and what the game printed are
/// kept in `scratch`; `options` go to `playtest` as they stand.
inline std::string PlayScript(const std::filesystem::path& scratch, const std::filesystem::path& dataDirectory,
                              const std::string& script, const std::string& options = "") {
    const std::filesystem::path steps = scratch / "steps.txt";
    const std::filesystem::path output = scratch / "output.txt";
    std::ofstream(steps) << script;
    const std::string command = PlaytestProgram().string() + " " + options + " --data-dir " + dataDirectory.string() +
                                " < " + steps.string() + " > " + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream printed;
    printed << std::ifstream(output).rdbuf();
    EXPECT_EQ(status, 0) << printed.str();
    return printed.str();
}

} // namespace Testing
