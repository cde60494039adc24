/*
 * Runs one fixed-point script three times with the same step count, once in this process and once
 * in each program named by FIXED_SCRIPTED_RUN_O0 and FIXED_SCRIPTED_RUN_O2. The programs' printed
 * text must equal the in-process bytes written as lowercase hex.
 */
#include "scripted_run.h"
#include "support/program_output.h"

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
    Testing::ProgramOutput run = Testing::RunCommand(program + " " + std::to_string(Steps));
    EXPECT_EQ(run.status, 0) << program;
    // A single trailing newline is dropped, since Hex never ends with one.
    if (!run.printed.empty() && run.printed.back() == '\n') {
        run.printed.pop_back();
    }
    return run.printed;
}

} // namespace

TEST(FixedDeterminismTest, ALongMovementAndRotationRunGivesTheSameRawBytesUnoptimisedAndOptimised) {
    const std::string here = Hex(Testing::FixedScriptedRun(Steps));
    // Stops short or empty output from matching by accident: 20000 × 9 × 8 × 2 = 2,880,000 hex
    // digits must be exceeded.
    ASSERT_GT(here.size(), static_cast<std::size_t>(Steps) * 9 * 8 * 2);
    const std::string unoptimised = OutputOf(FIXED_SCRIPTED_RUN_O0);
    const std::string optimised = OutputOf(FIXED_SCRIPTED_RUN_O2);
    ASSERT_EQ(unoptimised.size(), here.size());
    EXPECT_TRUE(unoptimised == here) << "the unoptimised build differs";
    EXPECT_TRUE(optimised == here) << "the optimised build differs";
}
