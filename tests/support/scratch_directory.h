#pragma once

#include <filesystem>
#include <string_view>

namespace Testing {

/// A new, empty folder of its own under the system's temporary folder, removed with all that it holds when this goes.
class ScratchDirectory {
public:
    /// The folder's name starts with "zarn-" and `purpose`, so that one left behind by a killed run says whose it was.
    explicit ScratchDirectory(std::string_view purpose);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

} // namespace Testing
