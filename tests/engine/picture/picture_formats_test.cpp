#include "engine/picture/picture.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

using namespace Velder;

namespace {

void AppendBytes(void* target, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(target);
    bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
}

/// A small photo-like picture, three channels from the top row down.
std::vector<std::uint8_t> Photo(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 96});
        }
    }
    return pixels;
}

} // namespace

TEST(PictureFormats, AJpegClaimingMorePixelsThanItsDataCanHoldGivesNone) {
    const std::vector<std::uint8_t> pixels = Photo(16, 16);
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(stbi_write_jpg_to_func(AppendBytes, &file, 16, 16, 3, pixels.data(), 90));
    const std::optional<Picture> decoded = Picture::Decode(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 16);

    // The frame header holds the height, then the width, after its length and precision.
    for (std::size_t at = 0; at + 8 < file.size(); ++at) {
        if (file[at] == 0xff && file[at + 1] == 0xc0) {
            for (const std::size_t side : {at + 5, at + 7}) {
                file[side] = 4000 >> 8;
                file[side + 1] = 4000 & 0xff;
            }
            break;
        }
    }
    EXPECT_FALSE(Picture::Decode(file));
}

TEST(PictureFormats, OnlyPngAndJpegAreRead) {
    const std::vector<std::uint8_t> pixels = Photo(8, 8);
    std::vector<std::uint8_t> bitmap;
    ASSERT_TRUE(stbi_write_bmp_to_func(AppendBytes, &bitmap, 8, 8, 3, pixels.data()));
    std::vector<std::uint8_t> targa;
    ASSERT_TRUE(stbi_write_tga_to_func(AppendBytes, &targa, 8, 8, 3, pixels.data()));
    EXPECT_FALSE(Picture::Decode(bitmap));
    EXPECT_FALSE(Picture::Decode(targa));
}
