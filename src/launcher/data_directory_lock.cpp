#include "launcher/data_directory_lock.h"

#include "engine/core/exception.h"
#include "host/lifecycle/lifecycle.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

using namespace Velder;

namespace {

std::optional<pid_t> ReadHolder(int file) {
    char text[24] = {};
    if (pread(file, text, sizeof text - 1, 0) <= 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text ? std::optional<pid_t>(static_cast<pid_t>(pid)) : std::nullopt;
}

/// A second copy reads it to call this one forward.
void WriteHolder(int file) {
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(file, 0) == 0) {
        (void)!pwrite(file, pid.data(), pid.size(), 0);
    }
}

/// Only a copy of this very program hears the call: any other process, or one started from a build that has since
/// been replaced, could take the signal for one to end.
bool IsThisProgram(pid_t pid) {
    std::error_code theirsFailed;
    std::error_code oursFailed;
    const auto theirs = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", theirsFailed);
    const auto ours = std::filesystem::read_symlink("/proc/self/exe", oursFailed);
    return !theirsFailed && !oursFailed && theirs == ours;
}

/// A copy that has just been ended, as a player closes a stuck game and starts it again, holds the directory until the
/// system has closed its files. A start in that moment waits for it rather than report a game that is gone.
bool TakeWithinAMoment(int file) {
    constexpr int Tries = 20;
    constexpr useconds_t Pause = 50'000;
    for (int tried = 1;; ++tried) {
        if (flock(file, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK || tried == Tries) {
            return false;
        }
        usleep(Pause);
    }
}

} // namespace

DataDirectoryLock::DataDirectoryLock(const std::string& directory) {
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    _file = open((directory + "/game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_file < 0) {
        return;
    }
    if (!TakeWithinAMoment(_file)) {
        const bool held = errno == EWOULDBLOCK;
        const std::optional<pid_t> holder = held ? ReadHolder(_file) : std::nullopt;
        close(_file);
        _file = -1;
        if (held && holder && IsThisProgram(*holder) && kill(*holder, Host::Lifecycle::ComeForwardSignal) == 0) {
            throw IOException("the game is already running on " + directory +
                              ", and its window is brought to the front; to play another, give --data-dir");
        }
        if (held) {
            throw IOException("the game is already running on " + directory + "; close it first, or give --data-dir");
        }
        return;
    }
    // Until the window listens for the call to come forward, the call must not end the game.
    std::signal(Host::Lifecycle::ComeForwardSignal, SIG_IGN);
    WriteHolder(_file);
}

DataDirectoryLock::~DataDirectoryLock() {
    if (_file >= 0) {
        close(_file);
    }
}
