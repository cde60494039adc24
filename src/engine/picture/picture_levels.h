#pragma once

#include "engine/picture/picture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Velder {

/// Some of a picture's mip levels: `pictures[0]` is level `first`, and each later one the one before it halved.
struct PictureLevels {
    int first = 0;
    std::vector<Picture> pictures;
};

/// Which of a picture's levels to make while its file is read.
struct LevelsWanted {
    /// The finest level kept, or the smallest one if the picture has fewer.
    int first = 0;
    /// How many levels a picture of a size has, level 0 counted.
    std::function<int(int width, int height)> count = [](int, int) { return 1; };
    /// Multiplies the colours by their alpha before the smaller levels are made from them.
    bool premultiplied = false;
};

/// Reads PNG or JPEG data into the levels wanted; none when it is damaged or unreasonably large. A PNG of the kind
/// that the art build writes is read a row at a time, and each level is made from the rows of the one before as
/// they come, so that neither its inflated data nor a level finer than the first kept is ever held whole.
std::optional<PictureLevels> DecodeLevels(std::span<const std::uint8_t> bytes, const LevelsWanted& wanted);
std::optional<PictureLevels> LoadLevels(const std::string& path, const LevelsWanted& wanted);

/// What a picture read a row at a time is told: its size first, then each row from the top down, with its index
/// counted from the bottom as everywhere in the engine.
struct RowReader {
    std::function<void(int width, int height)> size;
    std::function<void(int y, std::span<const Pixel> row)> row;
};
/// Hands a picture file's rows to `reader` without keeping them: a PNG of the kind that the art build writes holds
/// no more of itself than two rows meanwhile, another kind is decoded whole first. False when the file is missing or
/// damaged, whatever the reader has been told by then.
bool LoadRows(const std::string& path, const RowReader& reader);

} // namespace Velder
