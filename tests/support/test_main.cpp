#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// When more than one test is selected, runs each in a process of its own instead, as CTest does.
class Selection final : public testing::Environment {
public:
    void SetUp() override {
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        if (unit.test_to_run_count() <= 1) {
            return;
        }
        int failed = 0;
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *unit.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j) {
                if (const testing::TestInfo& test = *suite.GetTestInfo(j); test.should_run()) {
                    failed += !PassesAlone(std::string(suite.name()) + "." + test.name());
                }
            }
        }
        std::printf("%d passed, %d failed\n", unit.test_to_run_count() - failed, failed);
        std::exit(failed > 0);
    }

private:
    /// Prints the test's output only when it fails.
    static bool PassesAlone(const std::string& test) {
        std::FILE* output = std::tmpfile();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fileno(output), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fileno(output), STDERR_FILENO);

        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=" + test;
        std::string brief = "--gtest_brief=1";
        char* arguments[] = {program.data(), filter.data(), brief.data(), nullptr};
        pid_t child = 0;
        int status = -1;
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ) == 0) {
            waitpid(child, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);

        if (status != 0) {
            std::rewind(output);
            for (int character; (character = std::fgetc(output)) != EOF;) {
                std::putchar(character);
            }
            std::printf("FAILED: %s%s\n", test.c_str(), WIFSIGNALED(status) ? " (crashed)" : "");
        }
        std::fclose(output);
        return status == 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new Selection);
    return RUN_ALL_TESTS();
}
