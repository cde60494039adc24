#include "launcher/data_directory_lock.h"

#include "engine/core/exception.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

using namespace Velder;

DataDirectoryLock::DataDirectoryLock(const std::string& directory) {
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    _file = open((directory + "/game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_file < 0) {
        return;
    }
    if (flock(_file, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(_file);
        _file = -1;
        if (held) {
            throw IOException("the game is already running on " + directory + "; close it first, or give --data-dir");
        }
    }
}

DataDirectoryLock::~DataDirectoryLock() {
    if (_file >= 0) {
        close(_file);
    }
}
