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

/// Replaces the file with these lines, making its folder first. A write that fails is logged and keeps the old file.
void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

/// The account number kept in the file, made up on the first call: a random ten-digit number behind `prefix`.
std::string Account(const std::filesystem::path& path, std::string_view prefix = {});

} // namespace Host::KeptAccounts
