#include "host/desktop/desktop.h"

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Host::Desktop {
namespace {

/// A program that failed later than this has done its work (a browser closed with an error) and is not reported.
constexpr std::chrono::seconds LateFailureWindow{10};

struct Child {
    pid_t pid = 0;
    std::chrono::steady_clock::time_point started;
    Velder::Delegate<void()> failedLater;
};

bool isEnabled = false;
std::vector<Child> children;

bool Failed(int status) {
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

/// Whether the child is still running or ended well after the wait; it is reaped when it has ended.
bool EndsWell(pid_t child, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            return !Failed(status);
        }
        if (ended != 0 || std::chrono::steady_clock::now() >= deadline) {
            return ended == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

void SetEnabled(bool enabled) {
    isEnabled = enabled;
}

bool IsEnabled() {
    return isEnabled;
}

bool Launch(std::vector<std::string> command, std::chrono::milliseconds wait, Velder::Delegate<void()> failedLater) {
    if (!isEnabled) {
        return false;
    }
    ReapEnded();

    std::vector<char*> arguments;
    for (std::string& argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);

    // A browser may outlive the game and must not hold on to its sockets and files, nor talk on the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) {
        return false;
    }
    if (wait.count() > 0 && !EndsWell(child, wait)) {
        return false;
    }
    children.push_back({child, std::chrono::steady_clock::now(), std::move(failedLater)});
    return true;
}

void ReapEnded() {
    std::vector<Velder::Delegate<void()>> failures;
    std::erase_if(children, [&failures](const Child& child) {
        int status = 0;
        const pid_t ended = waitpid(child.pid, &status, WNOHANG);
        if (ended == 0) {
            return false;
        }
        if (ended == child.pid && Failed(status) &&
            std::chrono::steady_clock::now() - child.started < LateFailureWindow) {
            failures.push_back(child.failedLater);
        }
        return true;
    });
    // Told only once the list is whole again: a reply may well launch another program.
    for (const Velder::Delegate<void()>& failure : failures) {
        failure();
    }
}

} // namespace Host::Desktop
