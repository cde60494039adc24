#include "engine/core/files.h"

#include "engine/core/debug.h"
#include "engine/core/exception.h"
#include "engine/core/text/strings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Velder::Files {

namespace {

WriteObserver writeObserver = nullptr;

/// Says whether the write goes on; otherwise `errno` says why not.
bool Report(const std::string& path, WriteStage stage) {
    const int error = writeObserver ? writeObserver(path, stage) : 0;
    errno = error;
    return error == 0;
}

struct Descriptor {
    ~Descriptor() {
        if (number >= 0) {
            close(number);
        }
    }

    int number;
};

bool WriteToDisk(const std::string& path, std::string_view bytes, mode_t mode) {
    const Descriptor file{open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)};
    if (file.number < 0) {
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = write(file.number, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            return false;
        }
        bytes.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return fdatasync(file.number) == 0;
}

} // namespace

bool SetAsideUnreadable(const std::string& path, std::string_view cost) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A pipe would hold up an open for reading, so only a plain file is opened.
    if (!std::filesystem::exists(status) || (std::filesystem::is_regular_file(status) &&
                                             Descriptor{open(path.c_str(), O_RDONLY | O_CLOEXEC)}.number >= 0)) {
        return false;
    }
    const std::string aside = path + ".damaged";
    std::filesystem::remove_all(aside, error);
    std::filesystem::rename(path, aside, error);
    if (error) {
        return false;
    }
    Debug::LogWarning("Moved " + path + " aside to " + aside + ": it could not be read, and " + std::string(cost));
    return true;
}

bool IsFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

std::optional<std::string> Read(const std::string& path) {
    const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.number < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char block[16384];
    while (const ssize_t count = read(file.number, block, sizeof block)) {
        if (count > 0) {
            bytes.append(block, count);
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return bytes;
}

void WriteAtomically(const std::string& path, std::string_view bytes, Access access) {
    // A folder that cannot be made, as on a read-only disk, is what the write failed on, not the draft missing from it.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code unmade;
    if (!folder.empty() && !std::filesystem::create_directories(folder, unmade) && unmade) {
        throw WriteRefused("Cannot write " + path + ": " + unmade.message(), unmade.value());
    }

    const std::string draft = path + ".tmp";
    unlink(draft.c_str());
    if (!Report(path, WriteStage::Starting) || !WriteToDisk(draft, bytes, access == Access::OwnerOnly ? 0600 : 0666) ||
        !Report(path, WriteStage::Drafted) || std::rename(draft.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(draft.c_str());
        throw WriteRefused("Cannot write " + path + ": " + std::strerror(error), error);
    }
    Report(path, WriteStage::Replaced);
}

bool WriteRefused::IsForWantOfSpace() const {
    return _error == ENOSPC || _error == EDQUOT;
}

void HoldSpace(const std::string& path, std::uintmax_t bytes) {
    const Descriptor file{open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)};
    struct stat status{};
    if (file.number < 0 || fstat(file.number, &status) != 0) {
        const int error = errno;
        throw WriteRefused("Cannot write " + path + ": " + std::strerror(error), error);
    }
    // A file as long as the room, but sparse, as one copied or restored by a tool that leaves out runs of zeros, holds
    // none of the disk: only the blocks that it has taken count.
    const auto held = static_cast<std::uintmax_t>(status.st_size);
    const auto taken = static_cast<std::uintmax_t>(status.st_blocks) * 512;
    if (held >= bytes && taken >= bytes) {
        return;
    }
    // The blocks are taken, not only the length set, so that the room is there when a write needs it.
    int error = Report(path, WriteStage::Starting) ? posix_fallocate(file.number, 0, static_cast<off_t>(bytes)) : errno;
    if (error == 0 && !Report(path, WriteStage::Drafted)) {
        error = errno;
    }
    if (error == 0) {
        return;
    }
    // Without the room it keeps what it held, and a file that held nothing goes.
    if (held == 0) {
        unlink(path.c_str());
    } else {
        [[maybe_unused]] const int kept = ftruncate(file.number, status.st_size);
    }
    throw WriteRefused("Cannot write " + path + ": " + std::strerror(error), error);
}

bool GiveBackHeldSpace(const std::string& path, std::uintmax_t bytes) {
    std::error_code error;
    const std::uintmax_t held = std::filesystem::file_size(path, error);
    if (error || held == 0) {
        return false;
    }
    if (held <= bytes) {
        return std::filesystem::remove(path, error);
    }
    return truncate(path.c_str(), static_cast<off_t>(held - bytes)) == 0;
}

void ObserveWrites(WriteObserver observer) {
    writeObserver = observer;
}

bool StaysInside(std::string_view path) {
    return !path.empty() && !path.starts_with('/') && path.find('\0') == std::string_view::npos &&
           std::ranges::count(Strings::Split(path, '/'), "..") == 0;
}

} // namespace Velder::Files
