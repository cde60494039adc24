#include "engine/core/exception.h"
#include "launcher/data_directory_lock.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DataDirectoryLockTest : public testing::Test {
protected:
    void SetUp() override { directory = (root / "player").string(); }

    /// A process that holds the directory until it is killed.
    pid_t HoldInAnotherProcess() {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            const DataDirectoryLock held(directory);
            const char taken = 1;
            (void)!write(ready[1], &taken, 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char taken = 0;
        EXPECT_EQ(read(ready[0], &taken, 1), 1);
        close(ready[0]);
        return child;
    }

    Testing::ScratchDirectory root{"lock"};
    std::string directory;
};

TEST_F(DataDirectoryLockTest, ASecondCopyIsRefusedUntilTheFirstGoes) {
    {
        const DataDirectoryLock first(directory);
        try {
            const DataDirectoryLock second(directory);
            FAIL() << "a second copy took the directory";
        } catch (const Velder::IOException& refused) {
            EXPECT_NE(std::string(refused.what()).find(directory), std::string::npos) << refused.what();
        }
        const DataDirectoryLock elsewhere(directory + "-other");
    }
    EXPECT_NO_THROW(const DataDirectoryLock again(directory));
}

TEST_F(DataDirectoryLockTest, AnotherProcessHoldsTheDirectoryOnlyUntilItIsKilled) {
    const pid_t holder = HoldInAnotherProcess();
    EXPECT_THROW(const DataDirectoryLock refused(directory), Velder::IOException);

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_NO_THROW(const DataDirectoryLock afterTheKill(directory));
}

} // namespace
