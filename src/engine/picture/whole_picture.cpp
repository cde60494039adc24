#include "engine/picture/whole_picture.h"

#include "engine/picture/rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>
#include <zlib.h>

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
// A damaged JPEG whose coded data ends early makes the decoder count its bits below zero, and its next read then
// shifts a byte by more than the word holds. Once the data has ended that byte is always zero, so the read gives zeros
// whatever the shift; the decoder's own functions leave out that one check.
#pragma clang attribute push(__attribute__((no_sanitize("shift"))), apply_to = function)
#include <stb/stb_image.h>
#pragma clang attribute pop

namespace Velder {
namespace {

/// Where a JPEG's segments begin, after the marker that starts it; none when the data is no JPEG. The decoder passes
/// over fill bytes before that marker as before any other.
std::optional<std::size_t> JpegSegments(std::span<const std::uint8_t> bytes) {
    constexpr std::uint8_t kStart = 0xd8;
    if (bytes.empty() || bytes[0] != 0xff) {
        return std::nullopt;
    }
    std::size_t at = 1;
    while (at < bytes.size() && bytes[at] == 0xff) {
        ++at;
    }
    return at < bytes.size() && bytes[at] == kStart ? std::optional(at + 1) : std::nullopt;
}

bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return JpegSegments(bytes).has_value();
}

constexpr std::size_t kHeaderEnd = 8 + 8 + 13;

std::size_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::size_t>(bytes[at]) << 24 | static_cast<std::size_t>(bytes[at + 1]) << 16 |
           static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

/// Whether the PNG chunk at `at` is of this type.
bool IsChunk(std::span<const std::uint8_t> bytes, std::size_t at, const char* type) {
    return std::memcmp(&bytes[at + 4], type, 4) == 0;
}

/// Whether a PNG's chunks lie within its data, and its image data, however well it compresses, can hold a picture of
/// this size: deflate makes at most 1032 bytes of each.
bool PngFitsItsData(std::span<const std::uint8_t> bytes, int width, int height) {
    constexpr std::size_t kMostInflated = 1032;
    if (bytes.size() < kHeaderEnd) {
        return false;
    }
    const std::size_t depth = bytes[24];
    constexpr std::array<std::size_t, 7> kChannels{1, 0, 3, 1, 2, 0, 4};
    const std::size_t colourType = bytes[25];
    const std::size_t bits = depth * (colourType < kChannels.size() ? kChannels[colourType] : 0);
    std::size_t imageData = 0;
    for (std::size_t at = 8; at + 8 <= bytes.size() && !IsChunk(bytes, at, "IEND");) {
        // The decoder would make room for a chunk's length before finding the data short.
        const std::size_t length = BigEndian(bytes, at);
        if (length > bytes.size() - at - 8) {
            return false;
        }
        if (IsChunk(bytes, at, "IDAT")) {
            imageData += length;
        }
        at += 12 + length;
    }
    const std::size_t least = static_cast<std::size_t>(width) * height * bits / 8;
    return imageData >= least / kMostInflated;
}

/// A palette PNG with its first palette made up to 256 colours, the added ones black, or none when it needs no change.
/// The decoder looks each pixel's colour up by its index unchecked, so an index past the file's palette would give
/// whatever memory lay there.
std::optional<std::vector<std::uint8_t>> WithFullPalette(std::span<const std::uint8_t> bytes) {
    constexpr std::uint8_t kPaletteColours = 3;
    constexpr std::size_t kFullPalette = 3 * 256;
    if (bytes.size() < kHeaderEnd || bytes[25] != kPaletteColours) {
        return std::nullopt;
    }
    for (std::size_t at = 8; at + 12 <= bytes.size() && !IsChunk(bytes, at, "IDAT"); at += 12 + BigEndian(bytes, at)) {
        const std::size_t length = BigEndian(bytes, at);
        if (!IsChunk(bytes, at, "PLTE")) {
            continue;
        }
        if (length >= kFullPalette || length > bytes.size() - at - 12) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> padded(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        for (int shift = 24; shift >= 0; shift -= 8) {
            padded.push_back(static_cast<std::uint8_t>(kFullPalette >> shift));
        }
        const std::size_t chunk = padded.size();
        padded.insert(padded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        padded.resize(chunk + 4 + kFullPalette, 0);
        const auto check = static_cast<std::uint32_t>(crc32(0, &padded[chunk], 4 + kFullPalette));
        for (int shift = 24; shift >= 0; shift -= 8) {
            padded.push_back(static_cast<std::uint8_t>(check >> shift));
        }
        padded.insert(padded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 12 + length), bytes.end());
        return padded;
    }
    return std::nullopt;
}

/// A JPEG's decoder makes every pixel that its header claims, filling what the data lacks with grey; every 8 by 8
/// block of the finest channel takes at least a bit of coded data.
bool JpegFitsItsData(std::span<const std::uint8_t> bytes, int width, int height) {
    const std::size_t blocks = static_cast<std::size_t>((width + 7) / 8) * ((height + 7) / 8);
    return bytes.size() * 8 >= blocks;
}

/// Whether each code table of a JPEG holds no more codes than a table has room for, 256: the decoder takes the counts
/// as they stand and would write the codes past the table. The file is walked as the decoder walks it: anything up to
/// a marker passed over, a marker's segment skipped by its length, and data past the end read as zeros.
bool CodeTablesFit(std::span<const std::uint8_t> bytes) {
    constexpr unsigned kCodeTables = 0xc4;
    constexpr std::size_t kMostCodes = 256;
    const auto at = [&](std::size_t index) -> unsigned { return index < bytes.size() ? bytes[index] : 0; };
    std::size_t next = JpegSegments(bytes).value_or(bytes.size());
    while (next < bytes.size()) {
        if (at(next++) != 0xff) {
            continue;
        }
        while (next < bytes.size() && at(next) == 0xff) {
            ++next;
        }
        const unsigned marker = at(next++);
        // A zero after 0xff is part of the coded data; the start and end of the file, and the restart markers, have
        // no segment.
        if (marker == 0 || marker == 1 || (marker >= 0xd0 && marker <= 0xd9)) {
            continue;
        }
        const std::size_t length = at(next) << 8 | at(next + 1);
        if (marker == kCodeTables) {
            // Tables follow one another while the segment's length lasts, the first read in any case.
            std::size_t table = next + 2;
            for (std::ptrdiff_t left = static_cast<std::ptrdiff_t>(length) - 2; left > 0;) {
                std::size_t codes = 0;
                for (std::size_t size = 1; size <= 16; ++size) {
                    codes += at(table + size);
                }
                if (codes > kMostCodes) {
                    return false;
                }
                table += 17 + codes;
                left -= static_cast<std::ptrdiff_t>(17 + codes);
            }
        }
        next += length;
    }
    return true;
}

} // namespace

bool FitsItsData(std::span<const std::uint8_t> bytes, int width, int height) {
    return IsJpeg(bytes) ? JpegFitsItsData(bytes, width, height) : PngFitsItsData(bytes, width, height);
}

std::optional<WholePicture> DecodeWhole(std::span<const std::uint8_t> bytes) {
    // Room is left for a palette made up to its full size.
    if (bytes.empty() || bytes.size() > std::numeric_limits<int>::max() / 2) {
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    if (IsJpeg(bytes) && !CodeTablesFit(bytes)) {
        return std::nullopt;
    }
    WholePicture picture;
    if (!stbi_info_from_memory(bytes.data(), length, &picture.width, &picture.height, nullptr) ||
        picture.width > kLargestSide || picture.height > kLargestSide ||
        !FitsItsData(bytes, picture.width, picture.height)) {
        return std::nullopt;
    }
    const std::optional<std::vector<std::uint8_t>> padded = WithFullPalette(bytes);
    const std::span<const std::uint8_t> data = padded ? std::span<const std::uint8_t>(*padded) : bytes;
    constexpr int kChannels = 4;
    picture.pixels.reset(reinterpret_cast<Pixel*>(stbi_load_from_memory(
        data.data(), static_cast<int>(data.size()), &picture.width, &picture.height, nullptr, kChannels)));
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) {
        return std::nullopt;
    }
    return picture;
}

} // namespace Velder
