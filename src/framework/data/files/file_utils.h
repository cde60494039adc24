#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Single files and directories. Whatever reads also takes a URL, and blocks until it is fetched. Failures raise I/O
/// errors. Operations over whole trees are in file_tree_utils.h.
namespace Tessaro::IO::FileUtils {

bool IsUrl(const std::string& path);
bool IsWritable(const std::string& path);
void CheckWritablePath(const std::string& path);
void CheckLocalPath(const std::string& path);

/// Whether a URL can be fetched.
bool OpenPath(const std::string& path);
std::vector<std::uint8_t> ReadBytes(const std::string& url);
std::string ReadText(const std::string& url);

bool ExistsFile(const std::string& path);
std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
/// UTF-8, whatever a byte-order mark says the file is in.
std::string ReadAllText(const std::string& path);
bool IsBinary(const std::string& path);
/// 0 for a URL.
std::int64_t FileSize(const std::string& path);

void CreateFile(const std::string& path, bool overwrite = false);
/// Replaces the file in one step, creating its directory: an interruption leaves the complete old or new file.
void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteAllText(const std::string& path, std::string_view text);
bool CopyFile(const std::string& from, const std::string& to, bool overwrite = false);
bool DeleteFile(const std::string& path);

bool ExistsDirectory(const std::string& path);
void CreateDirectory(const std::string& path);
bool DeleteDirectory(const std::string& path);
bool IsDirectoryEmpty(const std::string& path);
/// Full paths, sorted; none when the directory cannot be listed.
std::optional<std::vector<std::string>> GetFilesInDirectory(const std::string& path);

std::string Combine(const std::string& basePath, const std::string& relPath);
std::string CleanPath(const std::string& path);
std::string GetFileName(const std::string& path);
std::string GetDirectoryName(const std::string& path);
std::string SetDefaultFileName(const std::string& path, const std::string& filename);
/// The path of `targetFile` as seen from the directory of `startFile`.
std::string MakeRelativePath(const std::string& startFile, const std::string& targetFile);
bool GlobMatch(const std::string& pattern, const std::string& value);
bool IsWildcard(const std::string& path);

/// The debug stop point for errors that are answered with "none".
void CatchException(const std::exception& error);

} // namespace Tessaro::IO::FileUtils
