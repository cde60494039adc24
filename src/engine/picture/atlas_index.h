#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Velder {

/// Where the art build put one picture of an atlas, and what its drawing says about it.
struct AtlasEntry {
    std::string name;
    /// The picture file that holds it, in the atlas's folder: a shared page, or the picture's own file.
    std::string file;
    int fileWidth = 0;
    int fileHeight = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// Left, bottom, right, top, in pixels.
    std::array<float, 4> border{};
    std::array<float, 2> pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
};

/// The table of contents of a built atlas: written by the art build, read by the engine.
namespace AtlasIndex {

inline constexpr const char* kFileName = "atlas.index";
/// Pictures on a page start on multiples of this and repeat their edges for as many pixels. That keeps
/// neighbours apart down to the smallest mip level in use.
inline constexpr int kGutter = 4;
inline constexpr int kSmallestMipLevel = 2;

bool Write(const std::string& path, const std::vector<AtlasEntry>& entries);
/// None when the file is missing or damaged.
std::optional<std::vector<AtlasEntry>> Read(const std::string& path);

} // namespace AtlasIndex
} // namespace Velder
