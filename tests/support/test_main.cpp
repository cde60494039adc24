#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

/// As long as CTest gives a test before it stops it.
constexpr int kTestSeconds = ZARN_TEST_TIMEOUT_SECONDS;

/// Asks a test's own process to end with `kSkippedStatus` when its test skipped itself, so that the selection that
/// started it counts it as skipped rather than passed.
constexpr std::string_view kTellSkipped = "--tell-skipped";
constexpr int kSkippedStatus = 77;

enum class Outcome { Passed, Skipped, Failed };

/// Waits for the child for at most `seconds`; says whether it ended, with its status.
bool WaitFor(pid_t child, int seconds, int& status) {
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (handle >= 0) {
        pollfd ended{.fd = handle, .events = POLLIN, .revents = 0};
        int ready = 0;
        while ((ready = poll(&ended, 1, seconds * 1000)) < 0 && errno == EINTR) {
        }
        close(handle);
        if (ready == 0) {
            return false;
        }
    }
    return waitpid(child, &status, 0) == child;
}

/// When more than one test is selected, or one is to be repeated, runs each in a process of its own instead, as CTest
/// does: a test keeps no state from the one before, whatever singletons the process holds. A repeated selection runs
/// each test that many times, in a new order each time with `--gtest_shuffle`.
class Selection final : public testing::Environment {
public:
    void SetUp() override {
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        const int repeat = std::max(1, GTEST_FLAG_GET(repeat));
        if (unit.test_to_run_count() <= 1 && repeat == 1) {
            return;
        }
        std::vector<std::string> tests;
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *unit.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j) {
                if (const testing::TestInfo& test = *suite.GetTestInfo(j); test.should_run()) {
                    tests.push_back(std::string(suite.name()) + "." + test.name());
                }
            }
        }
        std::mt19937 order(static_cast<std::mt19937::result_type>(unit.random_seed()));
        int counts[3] = {};
        for (int round = 0; round < repeat; ++round) {
            if (GTEST_FLAG_GET(shuffle)) {
                std::ranges::shuffle(tests, order);
            }
            for (const std::string& test : tests) {
                ++counts[static_cast<int>(RunAlone(test))];
            }
        }
        const int failed = counts[static_cast<int>(Outcome::Failed)];
        std::printf("%d passed, %d failed, %d skipped\n", counts[static_cast<int>(Outcome::Passed)], failed,
                    counts[static_cast<int>(Outcome::Skipped)]);
        std::exit(failed > 0);
    }

private:
    /// This process's environment without the sharding of the selection: a shard's test, alone in its process, is
    /// the first of one, and under the same sharding a process that is not the first shard would run none of it and
    /// pass.
    static std::vector<char*> ChildEnvironment() {
        std::vector<char*> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view entry(*variable);
            if (!entry.starts_with("GTEST_TOTAL_SHARDS=") && !entry.starts_with("GTEST_SHARD_INDEX=")) {
                environment.push_back(*variable);
            }
        }
        environment.push_back(nullptr);
        return environment;
    }

    /// Prints the test's output only when it fails. Like CTest, it gives the test no input, and stops it when it
    /// outlasts CTest's limit.
    static Outcome RunAlone(const std::string& test) {
        std::FILE* output = std::tmpfile();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fileno(output), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fileno(output), STDERR_FILENO);

        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=" + test;
        std::string brief = "--gtest_brief=1";
        std::string tellSkipped(kTellSkipped);
        char* arguments[] = {program.data(), filter.data(), brief.data(), tellSkipped.data(), nullptr};
        pid_t child = 0;
        int status = -1;
        bool ended = true;
        std::vector<char*> environment = ChildEnvironment();
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) == 0) {
            ended = WaitFor(child, kTestSeconds, status);
            if (!ended) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
        }
        posix_spawn_file_actions_destroy(&actions);

        const bool skipped = ended && WIFEXITED(status) && WEXITSTATUS(status) == kSkippedStatus;
        if (status != 0 && !skipped) {
            std::rewind(output);
            for (int character; (character = std::fgetc(output)) != EOF;) {
                std::putchar(character);
            }
            if (!ended) {
                std::printf("FAILED: %s (still running after %d seconds, stopped)\n", test.c_str(), kTestSeconds);
            } else {
                std::printf("FAILED: %s%s\n", test.c_str(), WIFSIGNALED(status) ? " (crashed)" : "");
            }
        }
        std::fclose(output);
        if (skipped) {
            return Outcome::Skipped;
        }
        return status == 0 ? Outcome::Passed : Outcome::Failed;
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const bool tellSkipped = std::find(argv + 1, argv + argc, kTellSkipped) != argv + argc;
    testing::AddGlobalTestEnvironment(new Selection);
    const int status = RUN_ALL_TESTS();
    if (tellSkipped && status == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
        return kSkippedStatus;
    }
    return status;
}
