/*
 * Feeds the picture decoder files built in memory and checks which it reads and which it refuses.
 * The stb writers supply JPEG, bitmap and Targa files, while palette PNGs are put together chunk
 * by chunk, because they need indices that point past their palette. Other tests change the
 * claimed size so that it no longer fits the data.
 */
#include "engine/picture/picture.h"
#include "engine/picture/whole_picture.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

using namespace Velder;

namespace {

// Write callback for stb, with the target vector passed as its context pointer. stb may hand over
// a file in several pieces, so each call appends.
void AppendBytes(void* target, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(target);
    bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
}

/// A small photo-like picture, three channels from the top row down.
std::vector<std::uint8_t> Photo(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The largest coordinate used is 15, and 15 * 16 = 240 still fits a byte, so the
            // gradients do not wrap.
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 96});
        }
    }
    return pixels;
}

std::vector<std::uint8_t> Jpeg() {
    const std::vector<std::uint8_t> pixels = Photo(16, 16);
    std::vector<std::uint8_t> file;
    stbi_write_jpg_to_func(AppendBytes, &file, 16, 16, 3, pixels.data(), 90);
    return file;
}

/// Where the segment of `marker` starts, at its length.
std::size_t Segment(const std::vector<std::uint8_t>& file, std::uint8_t marker) {
    // Written as `at + 1 < size` so that an empty file does not wrap the unsigned size around. The
    // first match counts.
    for (std::size_t at = 0; at + 1 < file.size(); ++at) {
        if (file[at] == 0xff && file[at + 1] == marker) {
            return at + 2;
        }
    }
    // Marks the test as failed without ending it, so the caller goes on with offset 0.
    ADD_FAILURE() << "no segment " << int{marker};
    return 0;
}

// Writes a PNG chunk: length, type, data, check. The length counts the data alone, so it is
// written before the type is put in front, while the check covers type and data together. `data`
// is taken by value because it is changed here.
void AppendChunk(std::vector<std::uint8_t>& file, std::string_view type, std::vector<std::uint8_t> data) {
    const auto appendBigEndian = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            file.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    appendBigEndian(static_cast<std::uint32_t>(data.size()));
    data.insert(data.begin(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    appendBigEndian(static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))));
}

/// A palette PNG one row high, of the given palette indices, with a palette of one red colour.
std::vector<std::uint8_t> PalettePng(const std::vector<std::uint8_t>& indices) {
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The width is written into the lowest of its four bytes, so a row may have at most 255
    // indices.
    const auto width = static_cast<std::uint8_t>(indices.size());
    // Width and height 1 as four bytes each, then a depth of 8 bits and colour type 3, which means
    // palette.
    AppendChunk(file, "IHDR", {0, 0, 0, width, 0, 0, 0, 1, 8, 3, 0, 0, 0});
    AppendChunk(file, "PLTE", {200, 0, 0});
    // A PNG row begins with its filter type; 0 leaves the bytes as they are.
    std::vector<std::uint8_t> row{0};
    row.insert(row.end(), indices.begin(), indices.end());
    std::vector<std::uint8_t> compressed(compressBound(static_cast<uLong>(row.size())));
    // Holds the room available on the way in and the bytes used on the way out, to which the
    // buffer is then cut.
    uLongf length = compressed.size();
    compress(compressed.data(), &length, row.data(), static_cast<uLong>(row.size()));
    compressed.resize(length);
    AppendChunk(file, "IDAT", compressed);
    AppendChunk(file, "IEND", {});
    return file;
}

} // namespace

TEST(PictureFormats, AJpegIsRead) {
    const std::optional<Picture> decoded = Picture::Decode(Jpeg());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 16);
    EXPECT_EQ(decoded->Height(), 16);
}

TEST(PictureFormats, AJpegClaimingMorePixelsThanItsDataCanHoldGivesNone) {
    std::vector<std::uint8_t> file = Jpeg();
    // The frame header holds the height, then the width, after its length and precision.
    const std::size_t frame = Segment(file, 0xc0);
    // Two bytes of length and one of precision put the height at 3 and the width at 5. Both become
    // 4000, stored high byte first as 15 and 160, while the compressed data still covers 16 by 16.
    for (const std::size_t side : {frame + 3, frame + 5}) {
        file[side] = 4000 >> 8;
        file[side + 1] = 4000 & 0xff;
    }
    EXPECT_FALSE(Picture::Decode(file));
}

TEST(PictureFormats, DataTooShortForThePictureItClaimsIsToldApart) {
    // One flat colour compresses very well, so the true size must pass even with few bytes to a
    // pixel. At 8192 by 8192 the same bytes would stand for 16384 times as many pixels.
    const Picture picture(64, 64, {10, 20, 30, 255});
    const std::vector<std::uint8_t> png = picture.EncodePng();
    EXPECT_TRUE(FitsItsData(png, 64, 64));
    EXPECT_FALSE(FitsItsData(png, 8192, 8192));
    const std::vector<std::uint8_t> jpeg = Jpeg();
    EXPECT_TRUE(FitsItsData(jpeg, 16, 16));
    EXPECT_FALSE(FitsItsData(jpeg, 4000, 4000));
}

TEST(PictureFormats, OnlyPngAndJpegAreRead) {
    const std::vector<std::uint8_t> pixels = Photo(8, 8);
    std::vector<std::uint8_t> bitmap;
    // The writers must succeed, or an empty buffer would be refused for the wrong reason.
    ASSERT_TRUE(stbi_write_bmp_to_func(AppendBytes, &bitmap, 8, 8, 3, pixels.data()));
    std::vector<std::uint8_t> targa;
    ASSERT_TRUE(stbi_write_tga_to_func(AppendBytes, &targa, 8, 8, 3, pixels.data()));
    EXPECT_FALSE(Picture::Decode(bitmap));
    EXPECT_FALSE(Picture::Decode(targa));
}

// The palette has one entry, so index 0 is its colour while 7 and 255 lie outside and read as
// opaque black.
TEST(PictureFormats, APaletteIndexPastThePaletteIsBlack) {
    const std::optional<Picture> decoded = Picture::Decode(PalettePng({0, 7, 255}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->At(0, 0), (Pixel{200, 0, 0, 255}));
    EXPECT_EQ(decoded->At(1, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(decoded->At(2, 0), (Pixel{0, 0, 0, 255}));
}
