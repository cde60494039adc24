#pragma once

#include "engine/core/exception.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velder::Files {

bool IsFile(const std::string& path);
/// The file's bytes; none when it cannot be read.
std::optional<std::string> Read(const std::string& path);

enum class Access { Shared, OwnerOnly };

/// Moves what stands at `path` aside, to the same name with ".damaged" after it, when it is a folder or a file that
/// cannot be opened for reading: each write of the file would fail on it. A warning names both paths and what the
/// file would cost, `cost`. Says whether it moved anything.
bool SetAsideUnreadable(const std::string& path, std::string_view cost = "every save over it would fail");

/// A write that the system refused, with the error number that says why.
class WriteRefused : public IOException {
public:
    WriteRefused(const std::string& message, int error) : IOException(message), _error(error) {}

    /// Whether the disk, or the user's share of it, has no room for the write.
    bool IsForWantOfSpace() const;

private:
    int _error;
};

/// Makes missing folders, and replaces the file only once all bytes are on disk. A failure throws `WriteRefused` and
/// leaves the old file whole.
void WriteAtomically(const std::string& path, std::string_view bytes, Access access = Access::Shared);

/// Holds at least `bytes` of the disk in the file at `path`, to be given back by `GiveBackHeldSpace` to a write that
/// would find the disk full. A file that holds less grows. Where it cannot, it throws `WriteRefused`; on a disk
/// without the room the file keeps what it held.
void HoldSpace(const std::string& path, std::uintmax_t bytes);
/// Gives back `bytes` of what the file at `path` holds, or the whole file when it holds no more than that. Says
/// whether it held any.
bool GiveBackHeldSpace(const std::string& path, std::uintmax_t bytes);

/// The moments of a write at which a test may stop the process, or make the write fail as a full disk or a read-only
/// folder would: before the draft is written, once it is on disk, and once it has replaced the file. Holding space
/// passes the first two, before the file grows and once it has.
enum class WriteStage { Starting, Drafted, Replaced };
/// Returns 0, or the error number with which the write fails at that stage (not after `Replaced`).
using WriteObserver = int (*)(const std::string& path, WriteStage stage);
/// Null for none.
void ObserveWrites(WriteObserver observer);

/// Whether joining `path` to a folder stays inside it: not empty, not absolute, and without a ".." segment.
bool StaysInside(std::string_view path);

} // namespace Velder::Files
