/*
 * Stores an atlas's entries as text, one line each, and reads them back. Write and Read agree only
 * through the order of the fields, so a change to one needs the same change in the other.
 */
#include "engine/picture/atlas_index.h"

#include <fstream>
#include <iomanip>
#include <sstream>

namespace Velder::AtlasIndex {

bool Write(const std::string& path, const std::vector<AtlasEntry>& entries) {
    std::ofstream file(path);
    for (const AtlasEntry& entry : entries) {
        file << std::quoted(entry.name) << ' ' << std::quoted(entry.file);
        for (const int pixels : {entry.fileWidth, entry.fileHeight, entry.x, entry.y, entry.width, entry.height}) {
            file << ' ' << pixels;
        }
        for (const float side : entry.border) {
            file << ' ' << side;
        }
        file << ' ' << entry.pivot[0] << ' ' << entry.pivot[1] << ' ' << entry.pixelsPerUnit << '\n';
    }
    // Closing flushes what is buffered, so that a failure at that point still shows in the result.
    file.close();
    return file.good();
}

std::optional<std::vector<AtlasEntry>> Read(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    std::vector<AtlasEntry> entries;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        AtlasEntry& entry = entries.emplace_back();
        fields >> std::quoted(entry.name) >> std::quoted(entry.file) >> entry.fileWidth >> entry.fileHeight >>
            entry.x >> entry.y >> entry.width >> entry.height;
        for (float& side : entry.border) {
            fields >> side;
        }
        fields >> entry.pivot[0] >> entry.pivot[1] >> entry.pixelsPerUnit;
        // A failed extraction leaves the stream failed, so one check covers the whole line. One
        // bad or blank line rejects the table, while an empty file gives an empty list.
        if (!fields || entry.fileWidth <= 0 || entry.fileHeight <= 0 || entry.pixelsPerUnit <= 0) {
            return std::nullopt;
        }
    }
    return entries;
}

} // namespace Velder::AtlasIndex
