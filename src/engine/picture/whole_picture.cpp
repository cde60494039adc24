#include "engine/picture/whole_picture.h"

#include "engine/picture/rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

/// Grows a block of the decoder's memory, the new part zeroed as all its memory is.
void* GrowZeroed(void* block, std::size_t size, std::size_t newSize) {
    void* grown = std::realloc(block, newSize);
    if (grown != nullptr && newSize > size) {
        std::memset(static_cast<char*>(grown) + size, 0, newSize - size);
    }
    return grown;
}

} // namespace

// The decoder is built here for the two formats that pictures come in, and takes its memory zeroed: a damaged JPEG
// can leave tables unwritten that its pixels are made with, and would otherwise show whatever the memory last held.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS Velder::kLargestSide
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC_SIZED(block, size, newSize) GrowZeroed(block, size, newSize)
#define STBI_FREE(block) std::free(block)
#include <stb/stb_image.h>

namespace Velder {
namespace {

constexpr std::array<std::uint8_t, 3> kJpegStart{0xff, 0xd8, 0xff};

/// Whether a picture of this size can be in data of this length. The decoder makes every pixel that a JPEG's header
/// claims, filling what the data lacks with grey, so a short file could otherwise take the memory and time of a large
/// picture. Every 8 by 8 block of the finest channel takes at least a bit of coded data.
bool FitsItsData(std::span<const std::uint8_t> bytes, int width, int height) {
    if (bytes.size() < kJpegStart.size() || !std::equal(kJpegStart.begin(), kJpegStart.end(), bytes.begin())) {
        return true;
    }
    const std::size_t blocks = static_cast<std::size_t>((width + 7) / 8) * ((height + 7) / 8);
    return bytes.size() * 8 >= blocks;
}

} // namespace

std::optional<WholePicture> DecodeWhole(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    WholePicture picture;
    if (!stbi_info_from_memory(bytes.data(), length, &picture.width, &picture.height, nullptr) ||
        picture.width > kLargestSide || picture.height > kLargestSide ||
        !FitsItsData(bytes, picture.width, picture.height)) {
        return std::nullopt;
    }
    constexpr int kChannels = 4;
    picture.pixels.reset(reinterpret_cast<Pixel*>(
        stbi_load_from_memory(bytes.data(), length, &picture.width, &picture.height, nullptr, kChannels)));
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) {
        return std::nullopt;
    }
    return picture;
}

} // namespace Velder
