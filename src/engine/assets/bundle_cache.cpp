/*
 * Keeps one package file on disk for an address, in a folder named by a hash of the address, with
 * the version as the file's name. Load reads that file whole; Store clears the folder, writes
 * under a temporary name and renames the file into place. Without a cache path, Load gives none
 * and Store does nothing.
 */
#include "engine/assets/bundle_cache.h"

#include "engine/core/application.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace Velder::BundleCache {
namespace {

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the closing null; the leading zeros keep the length fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

/// One folder per address, named by a stable hash so that any address makes a safe file name.
fs::path FolderFor(const std::string& url) {
    std::uint64_t hash = 14695981039346656037ull;
    // Read as unsigned, so a byte above 127 gives the same hash whether plain char is signed or
    // not.
    for (const unsigned char c : url) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return fs::path(Application::Settings().temporaryCachePath) / "packages" / Hex(hash);
}

fs::path FileFor(const std::string& url, int version) {
    return FolderFor(url) / (std::to_string(version) + ".package");
}

} // namespace

bool Ready() {
    return !Application::Settings().temporaryCachePath.empty();
}

std::optional<std::vector<std::uint8_t>> Load(const std::string& url, int version) {
    if (!Ready()) {
        return std::nullopt;
    }
    std::ifstream in(FileFor(url, version), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

void Store(const std::string& url, int version, std::span<const std::uint8_t> bytes) {
    if (!Ready()) {
        return;
    }
    std::error_code error;
    const fs::path folder = FolderFor(url);
    // Takes every version of this address away, the one about to be written included.
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    const fs::path target = FileFor(url, version);
    fs::path partial = target;
    partial += ".partial";
    {
        // The block closes the file before the rename. Only a fully written file gets the final
        // name, so Load does not find half of one.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            fs::remove(partial, error);
            return;
        }
    }
    fs::rename(partial, target, error);
    if (error) {
        fs::remove(partial, error);
    }
}

} // namespace Velder::BundleCache
