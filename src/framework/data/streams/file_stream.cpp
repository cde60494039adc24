/*
 * Wraps a C file handle and tracks length and position itself, so asking for either makes no file
 * call. The operations get the handle through OpenFile, which throws once Close has cleared it,
 * and failed calls end in Fail, which turns errno into an IOException.
 */
#include "framework/data/streams/file_stream.h"

#include "engine/core/exception.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace Tessaro::IO {

// Reading needs an existing file, while "w" creates one or empties it. The "e" keeps the handle
// from being inherited by a program started with exec.
FileStream::FileStream(std::string path, Mode mode)
    : _path(std::move(path)), _file(std::fopen(_path.c_str(), mode == Mode::Read ? "rbe" : "wbe")) {
    if (_file == nullptr) {
        Fail("open");
    }
    struct stat status{};
    if (fstat(fileno(_file), &status) == 0) {
        _length = static_cast<std::size_t>(status.st_size);
    }
}

// A destructor must not throw, so the result of closing is dropped here. Call Close to learn
// whether the last buffered bytes were written.
FileStream::~FileStream() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
    std::FILE* file = OpenFile();
    // A count below the buffer's size is normal at the end of the file; ferror tells that apart
    // from a failed read.
    const std::size_t count = buffer.empty() ? 0 : std::fread(buffer.data(), 1, buffer.size(), file);
    if (std::ferror(file) != 0) {
        Fail("read");
    }
    _position += count;
    return count;
}

void FileStream::Write(std::span<const std::uint8_t> bytes) {
    std::FILE* file = OpenFile();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) < bytes.size()) {
        Fail("write");
    }
    _position += bytes.size();
    // Overwriting inside the file leaves the length alone: at length 100, writing 10 bytes at 40
    // keeps 100, while writing them at 95 gives 105.
    _length = std::max(_length, _position);
}

void FileStream::SetPosition(std::size_t position) {
    if (std::fseek(OpenFile(), static_cast<long>(position), SEEK_SET) != 0) {
        Fail("seek in");
    }
    _position = position;
}

void FileStream::Flush() {
    if (std::fflush(OpenFile()) != 0) {
        Fail("write");
    }
}

void FileStream::Close() {
    // The handle is cleared before the result is checked, so neither a second Close nor the
    // destructor closes it again, even after a failure.
    if (_file != nullptr && std::fclose(std::exchange(_file, nullptr)) != 0) {
        Fail("close");
    }
}

std::FILE* FileStream::OpenFile() const {
    if (_file == nullptr) {
        throw Velder::InvalidOperationException("The stream is closed.");
    }
    return _file;
}

void FileStream::Fail(const char* action) const {
    // Taken first, because building the message could change errno.
    const std::string reason = std::strerror(errno);
    throw Velder::IOException(std::string("Could not ") + action + " '" + _path + "': " + reason);
}

} // namespace Tessaro::IO
