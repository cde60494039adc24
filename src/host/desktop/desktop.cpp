#include "host/desktop/desktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Host::Desktop {
namespace {

bool isEnabled = false;
std::vector<pid_t> children;

} // namespace

void SetEnabled(bool enabled) {
    isEnabled = enabled;
}

bool Launch(std::vector<std::string> command) {
    if (!isEnabled) {
        return false;
    }
    std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });

    std::vector<char*> arguments;
    for (std::string& argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);

    // A browser may outlive the game and must not hold on to its sockets and files.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started) {
        children.push_back(child);
    }
    return started;
}

} // namespace Host::Desktop
