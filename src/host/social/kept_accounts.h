#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// What the social networks' libraries remember on the device between starts, as a phone's own apps would: the
/// account that the device signed up with and the session that is open, one small text file each.
namespace Host::KeptAccounts {

/// The folder of those files, in the application's persistent data.
std::filesystem::path Folder();

/// The file's first line; empty when there is no such file.
std::string ReadLine(const std::filesystem::path& path);

/// Replaces the file with these lines, making its folder first. A write that fails is logged, keeps the old file and
/// gives false.
bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

/// The account number kept in the file, made up on the first call: a random ten-digit number behind `prefix`. One
/// that the file could not take is the same for every call until the file takes it.
std::string Account(const std::filesystem::path& path, std::string_view prefix = {});

} // namespace Host::KeptAccounts
