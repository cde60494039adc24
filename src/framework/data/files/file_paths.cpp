#include "framework/data/files/file_utils.h"

#include "engine/core/exception.h"
#include "engine/core/text/strings.h"
#include "framework/core/text/string_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/query/percent_encoding.h"

#include <uriparser/Uri.h>

#include <algorithm>

using namespace Velder;

namespace Tessaro::IO::FileUtils {

namespace {

/// A parsed address, which may point into the text that it keeps.
class Uri {
public:
    explicit Uri(const std::string& text) : _text(Attributes::PercentEncoding::Encode(text, AllowedPunctuation)) {
        if (uriParseSingleUriA(&_parts, _text.c_str(), nullptr) != URI_SUCCESS) {
            throw FormatException("'" + text + "' is not a valid URL.");
        }
    }

    Uri(const Uri& base, const Uri& relative) {
        if (uriAddBaseUriA(&_parts, &relative._parts, &base._parts) != URI_SUCCESS) {
            throw FormatException("'" + base._text + "' is not an absolute URL.");
        }
    }

    Uri(const Uri&) = delete;
    ~Uri() { uriFreeUriMembersA(&_parts); }

    std::string ToString() const {
        int length = 0;
        uriToStringCharsRequiredA(&_parts, &length);
        std::string text(length, '\0');
        uriToStringA(text.data(), &_parts, length + 1, nullptr);
        return text;
    }

private:
    static constexpr std::string_view AllowedPunctuation = "-._~:/?#[]@!$&'()*+,;=%";

    std::string _text;
    UriUriA _parts{};
};

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts = Strings::Split(path, '/');
    std::erase(parts, ".");
    return parts;
}

} // namespace

std::string Combine(const std::string& basePath, const std::string& relPath) {
    return IsUrl(basePath) ? Uri(Uri(basePath), Uri(relPath)).ToString() : PathsManager::Combine(basePath, relPath);
}

std::string CleanPath(const std::string& path) {
    return path.substr(0, path.find_last_not_of('/') + 1);
}

std::string GetFileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string GetDirectoryName(const std::string& path) {
    const std::size_t separator = path.rfind('/');
    return separator == std::string::npos ? "" : path.substr(0, std::max<std::size_t>(separator, 1));
}

std::string SetDefaultFileName(const std::string& path, const std::string& filename) {
    return path.ends_with('/') || ExistsDirectory(path) ? PathsManager::Combine(path, filename) : path;
}

std::string MakeRelativePath(const std::string& startFile, const std::string& targetFile) {
    if (startFile == targetFile) {
        return GetFileName(targetFile);
    }
    const std::vector<std::string> start = SplitPath(startFile);
    const std::vector<std::string> target = SplitPath(targetFile);
    std::size_t shared = 0;
    while (shared + 1 < std::min(start.size(), target.size()) &&
           Strings::EqualsIgnoreCase(start[shared], target[shared])) {
        ++shared;
    }
    if (shared == 0 && targetFile.starts_with('/')) {
        return targetFile;
    }
    std::string relative;
    for (std::size_t level = shared + 1; level < start.size(); ++level) {
        relative += "../";
    }
    return relative + Strings::Join(std::span(target).subspan(shared), "/");
}

bool GlobMatch(const std::string& pattern, const std::string& value) {
    return Utils::StringUtils::GlobMatch(pattern, value);
}

bool IsWildcard(const std::string& path) {
    return Utils::StringUtils::IsWildcard(path);
}

} // namespace Tessaro::IO::FileUtils
