#include "scripted_run.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int Steps = 20000;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

std::string OutputOf(const std::string& program) {
    std::string output;
    FILE* pipe = popen((program + " " + std::to_string(Steps)).c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char chunk[65536];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        output.append(chunk, read);
    }
    EXPECT_EQ(pclose(pipe), 0) << program;
    if (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

} // namespace

TEST(FixedDeterminismTest, ALongMovementAndRotationRunGivesTheSameRawBytesUnoptimisedAndOptimised) {
    const std::string here = Hex(Testing::FixedScriptedRun(Steps));
    ASSERT_GT(here.size(), static_cast<std::size_t>(Steps) * 9 * 8 * 2);
    const std::string unoptimised = OutputOf(FIXED_SCRIPTED_RUN_O0);
    const std::string optimised = OutputOf(FIXED_SCRIPTED_RUN_O2);
    ASSERT_EQ(unoptimised.size(), here.size());
    EXPECT_TRUE(unoptimised == here) << "the unoptimised build differs";
    EXPECT_TRUE(optimised == here) << "the optimised build differs";
}
