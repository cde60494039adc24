#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velder::Files {

bool IsFile(const std::string& path);
/// The file's bytes; none when it cannot be read.
std::optional<std::string> Read(const std::string& path);

enum class Access { Shared, OwnerOnly };

/// Makes missing folders, and replaces the file only once all bytes are on disk. A failure throws `IOException` and
/// leaves the old file whole.
void WriteAtomically(const std::string& path, std::string_view bytes, Access access = Access::Shared);

/// Whether joining `path` to a folder stays inside it: not empty, not absolute, and without a ".." segment.
bool StaysInside(std::string_view path);

} // namespace Velder::Files
