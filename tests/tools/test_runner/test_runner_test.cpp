#include "support/program_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <unistd.h>

namespace {

/// Fails when the environment asks it to, so that a run of the program can show whether it ran at all.
bool AskedToFail() {
    return std::getenv("ZARN_FAIL_THE_PROBE") != nullptr;
}

} // namespace

// Defined in this order, two probes fall to each of two shards, the failing one to the second.
TEST(RunnerProbe, Passes) {}
TEST(RunnerProbe, PassesToo) {}
TEST(RunnerProbe, PassesAsWell) {}

TEST(RunnerProbe, FailsWhenAsked) {
    EXPECT_FALSE(AskedToFail()) << "asked to fail";
}

// Apart from the others, so that the shards of `RunnerProbe.*` stay as they are.
TEST(SkippingProbe, SkipsWhenAsked) {
    if (std::getenv("ZARN_SKIP_THE_PROBE") != nullptr) {
        GTEST_SKIP() << "asked to skip";
    }
}

// A selection that is split into shards runs each shard's tests, each in a process of its own, whichever shard it is.
TEST(TestRunner, EachShardRunsItsOwnTestsInProcessesOfTheirOwn) {
    int passed = 0;
    int failed = 0;
    for (const int shard : {0, 1}) {
        const Testing::ProgramOutput run = Testing::RunCommand(
            "ZARN_FAIL_THE_PROBE=1 GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=" + std::to_string(shard) + " /proc/" +
            std::to_string(getpid()) + "/exe --gtest_filter='RunnerProbe.*' 2>&1");
        std::smatch counts;
        ASSERT_TRUE(std::regex_search(run.printed, counts, std::regex(R"(([0-9]+) passed, ([0-9]+) failed)")))
            << run.printed;
        passed += std::stoi(counts[1]);
        failed += std::stoi(counts[2]);
        EXPECT_EQ(run.status != 0, run.printed.find("FAILED: RunnerProbe.FailsWhenAsked") != std::string::npos)
            << run.printed;
    }
    EXPECT_EQ(passed, 3);
    EXPECT_EQ(failed, 1);
}

// A test that skips itself is counted as skipped, and a selection with nothing failed still passes.
TEST(TestRunner, ASkippedTestIsCountedAsSkipped) {
    const Testing::ProgramOutput run =
        Testing::RunCommand("ZARN_SKIP_THE_PROBE=1 /proc/" + std::to_string(getpid()) +
                            "/exe --gtest_filter='RunnerProbe.Passes:SkippingProbe.*' 2>&1");
    EXPECT_NE(run.printed.find("1 passed, 0 failed, 1 skipped"), std::string::npos) << run.printed;
    EXPECT_EQ(run.status, 0) << run.printed;
}
