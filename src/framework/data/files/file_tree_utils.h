#pragma once

#include "engine/core/ordered_map.h"
#include "framework/data/files/file_utils.h"

#include <functional>

/// Searching, copying, comparing and renaming over local directory trees. A source is a file, a directory, or a path
/// with the wildcards "?" and "*"; "**" also searches subdirectories.
namespace Tessaro::IO::FileUtils {

/// Says whether an operation may act on a source and its destination. An unset filter accepts all.
using OperationFilter = std::function<bool(const std::string& source, const std::string& destination)>;
/// Regular expressions with their replacements, applied in order.
using Replacements = std::vector<std::pair<std::string, std::string>>;
/// From source files to their counterparts.
using FilePairs = Velder::OrderedMap<std::string, std::string>;

std::vector<std::string> Find(const std::string& src);
/// `dirOut` is the prefix that the found paths share; none when `src` is a single file.
std::vector<std::string> Find(const std::string& src, std::optional<std::string>& dirOut);
std::string GetWildcardBasePath(const std::string& path);

void Copy(const std::string& src, const std::string& dst, const OperationFilter& each = nullptr);

/// Two missing files count as equal.
bool CompareFiles(const std::string& path1, const std::string& path2);
bool FilesDiffer(const std::string& path1, const std::string& path2);
/// The pairs that `op` accepts; with `checkDst` also those whose source does not exist.
FilePairs Compare(const std::string& src, const std::string& dst, bool checkDst, const OperationFilter& op);
FilePairs Compare(const std::string& src, const std::string& dst, const OperationFilter& op = &FilesDiffer);
FilePairs CompareSource(const std::string& src, const std::string& dst, const OperationFilter& op = &FilesDiffer);

/// Renames the files and directories below `path` whose names match the wildcard pattern. It raises rather than
/// overwrite anything.
void ReplaceFileNames(const std::string& path, const std::string& pattern, const Replacements& repls,
                      const OperationFilter& dlg = nullptr);
void ReplaceTextInFile(const std::string& path, const Replacements& repls);

} // namespace Tessaro::IO::FileUtils
