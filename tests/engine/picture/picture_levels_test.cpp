/*
 * Tests the decoder that builds a picture's smaller levels, and the one that hands over rows,
 * against the whole-picture route. A small PNG writer here produces files with chosen filters,
 * channels, chunk splits and extra chunks, so that paths an ordinary encoder might not reach are
 * covered. Test pictures come from a fixed formula, so the expected pixels are known. Pictures
 * count rows from the bottom and PNG from the top, and the writer turns them over.
 */
#include "engine/picture/picture_levels.h"

#include "support/scratch_directory.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using namespace Velder;

namespace {

// Stands in for the rule that picks a level count from a picture's size. It ignores the size, so
// even a picture one pixel wide gets three levels.
int ThreeLevels(int, int) {
    return 3;
}

/// Colours that change from pixel to pixel in ways that each of the file's row filters predicts differently.
Pixel Sample(int x, int y) {
    // Unsigned arithmetic wraps without harm, and the top eight bits of the product jump about
    // between neighbouring seeds. Red rises evenly instead, which suits prediction from
    // neighbours.
    const auto value = [](unsigned seed) { return static_cast<std::uint8_t>((seed * 2654435761u) >> 24); };
    return {static_cast<std::uint8_t>(7 * x + 3 * y), value(x * 31 + y), static_cast<std::uint8_t>(x * y),
            value(y * 17 + x * 5 + 1)};
}

/// A picture of `Sample`, row 0 at the bottom.
Picture Samples(int width, int height, bool opaque) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.At(x, y) = Sample(x, y);
            // A file with three channels stores no alpha and reads back as 255, so a picture meant
            // for one must hold 255 for the comparison to match.
            picture.At(x, y).a = opaque ? 255 : picture.At(x, y).a;
        }
    }
    return picture;
}

void AppendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// `type` must have at least four characters, as exactly four are read. The check covers the type
// and the data but not the length.
void AppendChunk(std::vector<std::uint8_t>& file, const char* type, const std::vector<std::uint8_t>& data) {
    AppendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    AppendBigEndian(file, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

/// Filters a row of the file's bytes as the format defines filter `filter`, given the row above.
std::vector<std::uint8_t> Filtered(const std::vector<std::uint8_t>& row, const std::vector<std::uint8_t>& above,
                                   int filter, int step) {
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(filter)};
    for (std::size_t at = 0; at < row.size(); ++at) {
        // The neighbour is the same channel of the pixel to the left, `step` bytes back. The first
        // pixel has none and counts it as 0.
        const int left = at >= static_cast<std::size_t>(step) ? row[at - step] : 0;
        const int up = above[at];
        const int upLeft = at >= static_cast<std::size_t>(step) ? above[at - step] : 0;
        const int estimate = left + up - upLeft;
        // Picks the neighbour closest to the estimate, with ties going to left and then to up.
        // With left 10, up 20 and upLeft 12 the estimate is 18; the distances are 8, 2 and 6, so
        // up is chosen.
        const int paeth = std::abs(estimate - left) <= std::abs(estimate - up) &&
                                  std::abs(estimate - left) <= std::abs(estimate - upLeft)
                              ? left
                          : std::abs(estimate - up) <= std::abs(estimate - upLeft) ? up
                                                                                   : upLeft;
        // Indexed by the filter number, 0 to 4: none, left, up, average, Paeth. The average is
        // taken in int, so the sum of two bytes cannot overflow.
        const std::array<int, 5> predicted{0, left, up, (left + up) / 2, paeth};
        // The difference wraps to a byte: 5 predicted as 10 is stored as 251, and a reader adding
        // 10 gets 261, which wraps back to 5.
        out.push_back(static_cast<std::uint8_t>(row[at] - predicted[filter]));
    }
    return out;
}

struct PngShape {
    // Either 4, with alpha, or 3. It is also the number of bytes in a pixel, and so the filter's
    // step.
    int channels = 4;
    /// The image data is split into this many chunks.
    int dataChunks = 1;
    // Complete chunks, with their lengths and checks, copied in between the header and the image
    // data, which is where a tRNS chunk has to stand.
    std::vector<std::uint8_t> beforeData;
};

/// A PNG of `picture` whose rows use the five filters in turn.
std::vector<std::uint8_t> Png(const Picture& picture, const PngShape& shape = {}) {
    std::vector<std::uint8_t> raw;
    // All zeros, as the format wants for the row above the top one.
    std::vector<std::uint8_t> above(static_cast<std::size_t>(picture.Width()) * shape.channels);
    for (int row = 0; row < picture.Height(); ++row) {
        std::vector<std::uint8_t> bytes;
        for (int x = 0; x < picture.Width(); ++x) {
            // The file starts with the top row: for a height of 11, file row 0 is picture row 10.
            const Pixel& pixel = picture.At(x, picture.Height() - 1 - row);
            bytes.insert(bytes.end(), {pixel.r, pixel.g, pixel.b});
            if (shape.channels == 4) {
                bytes.push_back(pixel.a);
            }
        }
        const std::vector<std::uint8_t> filtered = Filtered(bytes, above, row % 5, shape.channels);
        raw.insert(raw.end(), filtered.begin(), filtered.end());
        // The next row is predicted from the plain bytes, not from the filtered ones.
        above = bytes;
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> compressed(size);
    compress(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    compressed.resize(size);

    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(picture.Width()));
    AppendBigEndian(header, static_cast<std::uint32_t>(picture.Height()));
    // Eight bits a channel, colour type 6 for colour with alpha or 2 for colour alone, then the
    // standard compression and filtering, not interlaced.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(shape.channels == 4 ? 6 : 2), 0, 0, 0});
    AppendChunk(file, "IHDR", header);
    file.insert(file.end(), shape.beforeData.begin(), shape.beforeData.end());
    // Rounding up this way keeps the part above zero and the count within `dataChunks`: 100 bytes
    // in 7 chunks give parts of 15, six full ones and a last one of 10. The cuts fall anywhere in
    // the compressed stream, so a reader has to carry its state from one chunk to the next.
    const std::size_t part = compressed.size() / shape.dataChunks + 1;
    for (std::size_t at = 0; at < compressed.size(); at += part) {
        AppendChunk(file, "IDAT",
                    {compressed.begin() + at, compressed.begin() + std::min(at + part, compressed.size())});
    }
    AppendChunk(file, "IEND", {});
    return file;
}

// The sizes are compared first because the pixel ranges alone could match for different shapes. A
// failed ASSERT leaves just this helper, and the calling test goes on.
void ExpectSame(const Picture& actual, const Picture& expected, const std::string& what) {
    ASSERT_EQ(actual.Width(), expected.Width()) << what;
    ASSERT_EQ(actual.Height(), expected.Height()) << what;
    EXPECT_TRUE(std::ranges::equal(actual.Pixels(), expected.Pixels())) << what;
}

TEST(PictureLevels, EachFilterAndKindOfPixelReadsBackAsWritten) {
    // Eleven rows bring each of the five filters up at least twice. The last shape spreads the
    // image data over several chunks.
    for (const PngShape& shape : {PngShape{4, 1}, PngShape{3, 1}, PngShape{4, 7}}) {
        const Picture picture = Samples(23, 11, shape.channels == 3);
        const std::optional<Picture> decoded = Picture::Decode(Png(picture, shape));
        ASSERT_TRUE(decoded);
        ExpectSame(*decoded, picture, std::to_string(shape.channels) + " channels");
    }
}

TEST(PictureLevels, LevelsMadeRowByRowAreThoseOfTheWholePictureHalved) {
    struct Size {
        int width, height;
    };
    // Even and odd sides, and sides of a single pixel that cannot be halved further.
    for (const Size size : {Size{64, 48}, Size{61, 37}, Size{6, 5}, Size{1, 9}, Size{9, 1}, Size{130, 3}}) {
        Picture whole = Samples(size.width, size.height, false);
        // The file is made before premultiplying, so it holds straight colours and the decoder has
        // to premultiply by itself. The expected levels are halved after premultiplying, and the
        // decoder must match them exactly.
        const std::vector<std::uint8_t> file = Png(whole);
        whole.Premultiply();
        const std::vector<Picture> expected{whole, whole.Halved(), whole.Halved().Halved()};
        // Level 3 does not exist when there are three, so the decoder falls back to the last one,
        // 2, and returns one picture. Starting at 1 gives two pictures, for levels 1 and 2.
        for (int first = 0; first < 4; ++first) {
            const std::string what =
                std::to_string(size.width) + "x" + std::to_string(size.height) + " from level " + std::to_string(first);
            const std::optional<PictureLevels> levels =
                DecodeLevels(file, {.first = first, .count = &ThreeLevels, .premultiplied = true});
            ASSERT_TRUE(levels) << what;
            ASSERT_EQ(levels->first, std::min(first, 2)) << what;
            ASSERT_EQ(levels->pictures.size(), 3u - levels->first) << what;
            for (std::size_t index = 0; index < levels->pictures.size(); ++index) {
                // `pictures` begins at the first level returned, so its index is shifted by that
                // level to find the expected one.
                ExpectSame(levels->pictures[index], expected[levels->first + index], what);
            }
        }
    }
}

TEST(PictureLevels, ATransparentColourIsLeftToTheWholePictureDecoder) {
    Picture picture = Samples(8, 4, true);
    // Gives one pixel exactly the colour that the tRNS chunk names. That pixel must come back with
    // alpha 0 while its neighbour stays opaque.
    picture.At(3, 2) = {10, 20, 30, 255};
    // The colour 10, 20, 30 in sixteen bits a channel.
    const std::optional<Picture> decoded =
        Picture::Decode(Png(picture, {.channels = 3, .beforeData = [] {
                                          std::vector<std::uint8_t> chunk;
                                          AppendChunk(chunk, "tRNS", {0, 10, 0, 20, 0, 30});
                                          return chunk;
                                      }()}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->At(3, 2).a, 0);
    EXPECT_EQ(decoded->At(4, 2), picture.At(4, 2));
}

TEST(PictureLevels, DamagedFilesGiveNone) {
    const std::vector<std::uint8_t> file = Png(Samples(40, 30, false));
    // Works on a copy, so the cases do not add up. Flipping bits with a value other than zero is
    // certain to change the byte.
    const auto damaged = [&](std::size_t at, std::uint8_t flip) {
        std::vector<std::uint8_t> copy = file;
        copy[at] ^= flip;
        return copy;
    };
    // The signature takes 8 bytes, the header chunk 25 (length 4, type 4, data 13, check 4), and
    // the length and type of the data chunk 8, so image data starts at byte 41. In the same way 8
    // + 8 + 8 = 24 is the depth, after the width and height; flipping it with 3 turns 8 into 11.
    // The cut of 12 + 40 removes the closing chunk and reaches into the data.
    const std::size_t imageData = 8 + 25 + 8;
    const std::vector<std::vector<std::uint8_t>> cases{
        {file.begin(), file.end() - 12 - 40},                      // cut short inside the image data
        damaged(imageData + 20, 0x10),                             // a changed byte, caught by the chunk's check
        damaged(8 + 8 + 8, 3),                                     // an unknown bit depth in the header
        std::vector<std::uint8_t>(file.begin(), file.begin() + 8), // the signature alone
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_FALSE(DecodeLevels(cases[index], {.count = &ThreeLevels})) << "case " << index;
    }
}

// A file read a row at a time hands over every row once, from the top down, each under its index from the bottom,
// as the whole picture has it: the kind that the art build writes and, through the whole-picture decoder, another. A
// file missing or damaged reads as false.
TEST(PictureLevels, RowsOfAFileComeFromTheTopWithThePicturesOwnRows) {
    const Testing::ScratchDirectory folder("picture-rows");
    const auto save = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so it is closed and its bytes written out by the end of the
        // statement, before the path is used.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    };
    const Picture picture = Samples(13, 7, false);
    std::vector<std::uint8_t> transparent;
    AppendChunk(transparent, "tRNS", {0, 10, 0, 20, 0, 30});
    for (const std::string& file :
         {save("rows.png", Png(picture)),
          save("whole.png", Png(Samples(13, 7, true), {.channels = 3, .beforeData = transparent}))}) {
        const std::optional<Picture> whole = Picture::Load(file);
        ASSERT_TRUE(whole) << file;
        Picture read;
        std::vector<int> order;
        // The size has to arrive before any row, since it makes the picture that the rows are
        // copied into.
        EXPECT_TRUE(LoadRows(file, {.size = [&](int width, int height) { read = Picture(width, height); },
                                    .row =
                                        [&](int y, std::span<const Pixel> row) {
                                            order.push_back(y);
                                            // Copies a full row at once, which relies on the
                                            // pixels of a row lying next to each other from x = 0.
                                            std::ranges::copy(row, &read.At(0, y));
                                        }}))
            << file;
        ExpectSame(read, *whole, file);
        // Seven rows, the top one first under index 6.
        EXPECT_EQ(order, (std::vector<int>{6, 5, 4, 3, 2, 1, 0})) << file;
    }
    const std::vector<std::uint8_t> file = Png(picture);
    // The outcome alone matters for these files, so whatever is handed over before a failure is
    // dropped.
    const RowReader ignored{.size = [](int, int) {}, .row = [](int, std::span<const Pixel>) {}};
    // Thirty bytes take the closing chunk of 12, the data chunk's check of 4 and the last 14 bytes
    // of compressed data.
    EXPECT_FALSE(LoadRows(save("short.png", {file.begin(), file.end() - 30}), ignored));
    EXPECT_FALSE(LoadRows((folder / "missing.png").string(), ignored));
}

} // namespace
