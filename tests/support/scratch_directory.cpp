/*
 * Makes a uniquely named temporary folder and deletes it with its contents on destruction.
 */
#include "support/scratch_directory.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace Testing {

ScratchDirectory::ScratchDirectory(std::string_view purpose) {
    std::string pattern = std::filesystem::temp_directory_path() / ("zarn-" + std::string(purpose) + "-XXXXXX");
    // mkdtemp replaces the X letters in place, so the pattern must be writable and names the real
    // folder only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "No scratch folder at " + pattern);
    }
    _path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace Testing
