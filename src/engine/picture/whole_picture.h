#pragma once

#include "engine/picture/picture.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

namespace Velder {

/// A picture decoded whole, four channels a pixel, from the top row down.
struct WholePicture {
    int width = 0;
    int height = 0;
    std::unique_ptr<Pixel[], void (*)(void*)> pixels{nullptr, &std::free};
};

/// Whether PNG or JPEG data of this length can hold a picture of the size that its header claims, so that a short
/// file claiming a large picture takes none of the memory of one.
bool FitsItsData(std::span<const std::uint8_t> bytes, int width, int height);

/// Decodes a PNG or JPEG of any kind. None when the data is of another format or damaged, or claims a picture larger
/// than `kLargestSide` or than its data can hold.
std::optional<WholePicture> DecodeWhole(std::span<const std::uint8_t> bytes);

} // namespace Velder
