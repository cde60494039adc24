/*
 * Checks that a data directory is held by one DataDirectoryLock at a time, both within a process
 * and between processes. The fixture forks a child that takes the lock and reports over a pipe,
 * first with 't' once it is ready, then with 'f' for each call to come forward that it handles.
 * Tests read those bytes in that order, so the 't' must be consumed before an 'f' can be expected.
 */
#include "engine/core/exception.h"
#include "host/lifecycle/lifecycle.h"
#include "launcher/data_directory_lock.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DataDirectoryLockTest : public testing::Test {
protected:
    void SetUp() override { directory = (root / "player").string(); }
    // With no holder started, heard is still -1 and close merely fails.
    void TearDown() override { close(heard); }

    /// A process that holds the directory until it is killed, and answers a call to come forward on `heard`. It can
    /// put another number in the lock's file, where a second copy looks for whom to call.
    pid_t HoldInAnotherProcess(pid_t claimed = 0, useconds_t lifetime = 0) {
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            const DataDirectoryLock held(directory);
            // A signal handler can capture nothing, so the pipe's end reaches it through a static.
            static int reply = -1;
            reply = pipeEnds[1];
            std::signal(Host::Lifecycle::ComeForwardSignal, [](int) {
                const char called = 'f';
                (void)!write(reply, &called, 1);
            });
            if (claimed != 0) {
                // Without O_CREAT this relies on the lock taken above having made the file.
                const int file = open((directory + "/game.lock").c_str(), O_WRONLY | O_TRUNC);
                const std::string number = std::to_string(claimed) + "\n";
                (void)!write(file, number.data(), number.size());
                close(file);
            }
            // Sent last, so that the parent goes on only when the lock is held, the handler is set
            // and any claimed number is written.
            const char taken = 't';
            (void)!write(pipeEnds[1], &taken, 1);
            if (lifetime != 0) {
                usleep(lifetime);
                _exit(0);
            }
            // pause returns after each handled signal, and the loop keeps the holder alive for the
            // next.
            for (;;) {
                pause();
            }
        }
        // With the parent's copy closed, a child that dies early ends the pipe, and NextWord gives
        // 0 instead of blocking.
        close(pipeEnds[1]);
        close(heard);
        heard = pipeEnds[0];
        EXPECT_EQ(NextWord(), 't');
        return child;
    }

    char NextWord() const {
        char word = 0;
        return read(heard, &word, 1) == 1 ? word : 0;
    }

    Testing::ScratchDirectory root{"lock"};
    std::string directory;
    int heard = -1;
};

void Kill(pid_t child) {
    kill(child, SIGKILL);
    // Reaping waits until the process is really gone, so a lock tried afterwards does not race
    // with its end.
    waitpid(child, nullptr, 0);
}

/// Another program, running once this returns.
pid_t StartStranger() {
    int started[2];
    EXPECT_EQ(pipe2(started, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        execlp("sleep", "sleep", "60", nullptr);
        _exit(127);
    }
    // The parent's own copy would keep the pipe open and the read below waiting forever; the
    // child's copy closes at exec.
    close(started[1]);
    char nothing = 0;
    EXPECT_EQ(read(started[0], &nothing, 1), 0);
    close(started[0]);
    return child;
}

// The message of the refusal, or "taken" when the lock was obtained, which is then released again
// on return.
std::string Refusal(const std::string& directory) {
    try {
        const DataDirectoryLock second(directory);
    } catch (const Velder::IOException& refused) {
        return refused.what();
    }
    return "taken";
}

TEST_F(DataDirectoryLockTest, ASecondCopyIsRefusedUntilTheFirstGoes) {
    {
        const DataDirectoryLock first(directory);
        EXPECT_NE(Refusal(directory).find(directory), std::string::npos);
        const DataDirectoryLock elsewhere(directory + "-other");
    }
    EXPECT_NO_THROW(const DataDirectoryLock again(directory));
}

TEST_F(DataDirectoryLockTest, AnotherProcessHoldsTheDirectoryOnlyUntilItIsKilled) {
    const pid_t holder = HoldInAnotherProcess();
    EXPECT_THROW(const DataDirectoryLock refused(directory), Velder::IOException);

    Kill(holder);
    EXPECT_NO_THROW(const DataDirectoryLock afterTheKill(directory));
}

// The player ends a game and starts it again at once: the new start waits the moment that the old one takes to end.
TEST_F(DataDirectoryLockTest, ACopyThatEndsAsTheNextStartsLeavesTheDirectoryToIt) {
    // The holder leaves after 200'000 microseconds, a fifth of a second, so the lock below is
    // first tried while it is still held.
    const pid_t ending = HoldInAnotherProcess(0, 200'000);
    EXPECT_NO_THROW(const DataDirectoryLock next(directory));
    waitpid(ending, nullptr, 0);
}

TEST_F(DataDirectoryLockTest, ASecondCopyCallsTheFirstForwardButNoOtherProgram) {
    const pid_t first = HoldInAnotherProcess();
    EXPECT_NE(Refusal(directory).find("its window is brought to the front"), std::string::npos);
    EXPECT_EQ(NextWord(), 'f');
    Kill(first);

    const pid_t stranger = StartStranger();
    const pid_t holder = HoldInAnotherProcess(stranger);
    EXPECT_NE(Refusal(directory).find("close it first"), std::string::npos);
    // With WNOHANG, 0 means that the child is still running; one ended by a signal would give its
    // pid.
    EXPECT_EQ(waitpid(stranger, nullptr, WNOHANG), 0) << "the other program was signalled";
    Kill(holder);
    Kill(stranger);
}

} // namespace
