#include "framework/data/files/file_tree_utils.h"

#include "engine/core/exception.h"
#include "engine/core/text/strings.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <regex>

using namespace Velder;
namespace fs = std::filesystem;

namespace Tessaro::IO::FileUtils {

namespace {

std::vector<fs::directory_entry> ListSorted(const std::string& directory) {
    std::error_code error;
    std::vector<fs::directory_entry> entries(fs::directory_iterator(directory, error), fs::directory_iterator());
    if (error) {
        throw IOException("Could not list '" + directory + "': " + error.message());
    }
    std::ranges::sort(entries);
    return entries;
}

/// Links are not followed, since they may lead in a circle.
bool IsSubdirectory(const fs::directory_entry& entry) {
    return entry.is_directory() && !entry.is_symlink();
}

void Search(const std::string& directory, const std::string& pattern, bool deep, std::vector<std::string>& found) {
    for (const fs::directory_entry& entry : ListSorted(directory)) {
        if (entry.is_regular_file() && fnmatch(pattern.c_str(), entry.path().filename().c_str(), FNM_NOESCAPE) == 0) {
            found.push_back(entry.path());
        } else if (IsSubdirectory(entry)) {
            const std::size_t separator = pattern.find('/');
            const std::string folder = pattern.substr(0, separator);
            if (separator != std::string::npos &&
                fnmatch(folder.c_str(), entry.path().filename().c_str(), FNM_NOESCAPE) == 0) {
                Search(entry.path(), pattern.substr(separator + 1), false, found);
            }
            if (deep) {
                Search(entry.path(), pattern, true, found);
            }
        }
    }
}

/// What follows the base directory of a wildcard path.
std::string WildcardPattern(const std::string& path) {
    const std::size_t baseLength = GetWildcardBasePath(path).size();
    return baseLength < path.size() ? path.substr(baseLength + 1) : "*";
}

/// The place below `root` that corresponds to the file's place below `prefix`.
std::string Counterpart(const std::string& file, const std::optional<std::string>& prefix, const std::string& root) {
    return prefix && file.starts_with(*prefix) ? Combine(root, file.substr(prefix->size())) : root;
}

bool Accepts(const OperationFilter& filter, const std::string& source, const std::string& destination) {
    return !filter || filter(source, destination);
}

std::string ApplyAll(const Replacements& replacements, std::string text) {
    for (const auto& [expression, replacement] : replacements) {
        text = std::regex_replace(text, std::regex(expression), replacement);
    }
    return text;
}

void Move(const std::string& from, const std::string& to) {
    std::error_code error;
    if (fs::exists(to, error)) {
        throw IOException("File already exists.");
    }
    fs::rename(from, to, error);
    if (error) {
        throw IOException("Could not move '" + from + "': " + error.message());
    }
}

} // namespace

std::vector<std::string> Find(const std::string& src) {
    std::optional<std::string> directory;
    return Find(src, directory);
}

std::vector<std::string> Find(const std::string& src, std::optional<std::string>& dirOut) {
    CheckLocalPath(src);
    dirOut.reset();
    if (ExistsFile(src)) {
        return {src};
    }
    const bool whole = ExistsDirectory(src);
    const bool deep = whole || src.find("**") != std::string::npos;
    const std::string folded = Strings::Replace(src, "**", "*");
    const std::string base = whole ? src : GetWildcardBasePath(folded);
    const std::string pattern = whole ? "*" : WildcardPattern(folded);

    std::vector<std::string> found;
    dirOut = base;
    if (!pattern.empty() && !base.empty() && ExistsDirectory(base)) {
        dirOut = CleanPath(base) + '/';
        Search(*dirOut, pattern, deep, found);
    }
    return found;
}

std::string GetWildcardBasePath(const std::string& path) {
    const std::string cleaned = CleanPath(path);
    const std::size_t wildcard = cleaned.find_first_of("?*");
    if (wildcard == std::string::npos) {
        return cleaned;
    }
    const std::size_t separator = cleaned.rfind('/', wildcard);
    return separator == std::string::npos ? "" : cleaned.substr(0, separator);
}

void Copy(const std::string& src, const std::string& dst, const OperationFilter& each) {
    CheckLocalPath(dst);
    std::optional<std::string> prefix;
    for (const std::string& file : Find(src, prefix)) {
        const std::string target = Counterpart(file, prefix, dst);
        if (Accepts(each, file, target)) {
            CopyFile(file, target, true);
        }
    }
}

bool CompareFiles(const std::string& path1, const std::string& path2) {
    CheckLocalPath(path1);
    CheckLocalPath(path2);
    if (!ExistsFile(path1) || !ExistsFile(path2)) {
        return ExistsFile(path1) == ExistsFile(path2);
    }
    return path1 == path2 || (FileSize(path1) == FileSize(path2) && ReadAllBytes(path1) == ReadAllBytes(path2));
}

bool FilesDiffer(const std::string& path1, const std::string& path2) {
    return !CompareFiles(path1, path2);
}

FilePairs Compare(const std::string& src, const std::string& dst, bool checkDst, const OperationFilter& op) {
    FilePairs pairs;
    std::optional<std::string> sourcePrefix;
    for (const std::string& file : Find(src, sourcePrefix)) {
        const std::string counterpart = Counterpart(file, sourcePrefix, dst);
        if (Accepts(op, file, counterpart)) {
            pairs[file] = counterpart;
        }
    }
    if (!sourcePrefix || !checkDst) {
        return pairs;
    }
    const std::string mirrored = ExistsDirectory(dst) && IsWildcard(src) ? Combine(dst, WildcardPattern(src)) : dst;
    std::optional<std::string> destinationPrefix;
    for (const std::string& file : Find(mirrored, destinationPrefix)) {
        const std::string counterpart = Counterpart(file, destinationPrefix, *sourcePrefix);
        if (Accepts(op, counterpart, file)) {
            pairs[counterpart] = file;
        }
    }
    return pairs;
}

FilePairs Compare(const std::string& src, const std::string& dst, const OperationFilter& op) {
    return Compare(src, dst, true, op);
}

FilePairs CompareSource(const std::string& src, const std::string& dst, const OperationFilter& op) {
    return Compare(src, dst, false, op);
}

void ReplaceFileNames(const std::string& path, const std::string& pattern, const Replacements& repls,
                      const OperationFilter& dlg) {
    CheckLocalPath(path);
    std::vector<fs::directory_entry> entries = ListSorted(path);
    std::ranges::sort(entries, {}, [](const auto& entry) { return std::pair(IsSubdirectory(entry), entry.path()); });
    for (const fs::directory_entry& entry : entries) {
        const bool isDirectory = IsSubdirectory(entry);
        const std::string name = entry.path().filename();
        const std::string newName = GlobMatch(pattern, name) ? ApplyAll(repls, name) : name;
        const std::string newPath = Combine(path, newName);
        if (newName != name) {
            if (!Accepts(dlg, entry.path(), newPath)) {
                continue;
            }
            Move(entry.path(), newPath);
        }
        if (isDirectory) {
            ReplaceFileNames(newPath, pattern, repls, dlg);
        }
    }
}

void ReplaceTextInFile(const std::string& path, const Replacements& repls) {
    WriteAllText(path, ApplyAll(repls, ReadAllText(path)));
}

} // namespace Tessaro::IO::FileUtils
