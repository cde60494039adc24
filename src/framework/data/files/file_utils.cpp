#include "framework/data/files/file_utils.h"

#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "engine/core/text/strings.h"
#include "framework/core/base/debug_utils.h"
#include "framework/data/streams/file_stream.h"

#include <algorithm>
#include <filesystem>

using namespace Velder;
namespace fs = std::filesystem;

namespace Tessaro::IO::FileUtils {

namespace {

constexpr std::size_t BinaryProbeLength = 512;

fs::file_status StatusOf(const std::string& path) {
    std::error_code unreachable;
    return fs::status(path, unreachable);
}

void Check(const std::error_code& error, const std::string& action, const std::string& path) {
    if (error) {
        throw IOException("Could not " + action + " '" + path + "': " + error.message());
    }
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto high = static_cast<std::uint8_t>(bytes[bigEndian ? at : at + 1]);
        const auto low = static_cast<std::uint8_t>(bytes[bigEndian ? at + 1 : at]);
        units += static_cast<char16_t>(high << 8 | low);
    }
    return Strings::FromUtf16(units);
}

std::string DecodeText(const std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        return DecodeUtf16(text.substr(2), text.front() == '\xFE');
    }
    return std::string(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
}

} // namespace

bool IsUrl(const std::string& path) {
    return path.find("://") != std::string::npos;
}

bool IsWritable(const std::string& path) {
    if (IsUrl(path)) {
        return false;
    }
    const fs::file_status status = StatusOf(path);
    return !fs::exists(status) || (status.permissions() & fs::perms::owner_write) != fs::perms::none;
}

void CheckWritablePath(const std::string& path) {
    if (!IsWritable(path)) {
        throw IOException("Path needs to be writable.");
    }
}

void CheckLocalPath(const std::string& path) {
    if (IsUrl(path)) {
        throw IOException("Path needs to be local.");
    }
}

std::string ReadText(const std::string& url) {
    return DecodeText(ReadBytes(url));
}

bool ExistsFile(const std::string& path) {
    return IsUrl(path) ? OpenPath(path) : Files::IsFile(path);
}

std::vector<std::uint8_t> ReadAllBytes(const std::string& path) {
    if (IsUrl(path)) {
        return ReadBytes(path);
    }
    if (ExistsDirectory(path)) {
        throw IOException("Could not read '" + path + "': it is a directory");
    }
    FileStream file(path, FileStream::Mode::Read);
    std::vector<std::uint8_t> bytes(file.Length());
    bytes.resize(file.Read(bytes));
    return bytes;
}

std::string ReadAllText(const std::string& path) {
    return DecodeText(ReadAllBytes(path));
}

bool IsBinary(const std::string& path) {
    std::vector<std::uint8_t> bytes = ReadAllBytes(path);
    bytes.resize(std::min(bytes.size(), BinaryProbeLength));
    return !std::ranges::search_n(bytes, 2, 0).empty();
}

std::int64_t FileSize(const std::string& path) {
    if (IsUrl(path)) {
        return 0;
    }
    std::error_code error;
    const auto size = fs::file_size(path, error);
    Check(error, "measure", path);
    return static_cast<std::int64_t>(size);
}

void CreateFile(const std::string& path, bool overwrite) {
    if (!overwrite && ExistsFile(path)) {
        throw IOException("File already exists.");
    }
    WriteAllText(path, "");
}

void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    WriteAllText(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void WriteAllText(const std::string& path, std::string_view text) {
    CheckWritablePath(path);
    Files::WriteAtomically(path, text);
}

bool CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    if (!overwrite && ExistsFile(to)) {
        return false;
    }
    CheckWritablePath(to);
    WriteAllBytes(to, ReadAllBytes(from));
    return true;
}

bool DeleteFile(const std::string& path) {
    if (IsUrl(path) || !ExistsFile(path)) {
        return false;
    }
    std::error_code error;
    fs::remove(path, error);
    Check(error, "delete", path);
    return true;
}

bool ExistsDirectory(const std::string& path) {
    return IsUrl(path) ? OpenPath(path) : fs::is_directory(StatusOf(path));
}

void CreateDirectory(const std::string& path) {
    if (path.empty() || ExistsDirectory(path)) {
        return;
    }
    CheckLocalPath(path);
    std::error_code error;
    fs::create_directories(path, error);
    Check(error, "create", path);
}

bool DeleteDirectory(const std::string& path) {
    if (IsUrl(path) || !ExistsDirectory(path)) {
        return false;
    }
    std::error_code error;
    fs::remove_all(path, error);
    Check(error, "delete", path);
    return true;
}

bool IsDirectoryEmpty(const std::string& path) {
    std::error_code unreadable;
    return fs::is_directory(StatusOf(path)) && fs::is_empty(path, unreadable);
}

std::optional<std::vector<std::string>> GetFilesInDirectory(const std::string& path) {
    CheckLocalPath(path);
    try {
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::ranges::sort(files);
        return files;
    } catch (const fs::filesystem_error& error) {
        CatchException(error);
        return std::nullopt;
    }
}

void CatchException(const std::exception&) {
    Base::DebugUtils::Stop();
}

} // namespace Tessaro::IO::FileUtils
