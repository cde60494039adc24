/*
 * Holds a picture's pixels in one block from the C allocator and copies, converts, encodes and
 * halves them. Decoding goes through the level code, of which Decode and Load keep one picture. A
 * picture without pixels has a null block, so code that would read from it checks Count first.
 */
#include "engine/picture/picture.h"

#include "engine/picture/picture_levels.h"
#include "engine/picture/rows.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <utility>

namespace Velder {
namespace {

constexpr int kChannels = 4;

void AppendBytes(void* target, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(target);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

} // namespace

// Negative sides become 0. Only an all-zero fill can take the calloc path; any other is written
// out pixel by pixel.
Picture::Picture(int width, int height, Pixel fill) : _width(std::max(width, 0)), _height(std::max(height, 0)) {
    const std::size_t count = Count();
    if (count == 0) {
        return;
    }
    // Zeroed memory comes straight from the system, untouched until it is written.
    _pixels.reset(
        static_cast<Pixel*>(fill == Pixel{} ? std::calloc(count, sizeof(Pixel)) : std::malloc(count * sizeof(Pixel))));
    if (!_pixels) {
        throw std::bad_alloc();
    }
    if (fill != Pixel{}) {
        std::fill_n(_pixels.get(), count, fill);
    }
}

Picture::Picture(const Picture& other) : Picture(other._width, other._height) {
    if (Count() != 0) {
        std::memcpy(_pixels.get(), other._pixels.get(), Count() * sizeof(Pixel));
    }
}

// The sides of the source go to 0 along with its block, so that it is left as a valid empty
// picture.
Picture::Picture(Picture&& other) noexcept
    : _width(std::exchange(other._width, 0)),
      _height(std::exchange(other._height, 0)),
      _pixels(std::move(other._pixels)) {}

// The copy is complete before anything here changes, so a failed allocation leaves this picture as
// it was.
Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        *this = Picture(other);
    }
    return *this;
}

Picture& Picture::operator=(Picture&& other) noexcept {
    _width = std::exchange(other._width, 0);
    _height = std::exchange(other._height, 0);
    _pixels = std::move(other._pixels);
    return *this;
}

std::optional<Picture> Picture::Decode(std::span<const std::uint8_t> bytes) {
    std::optional<PictureLevels> levels = DecodeLevels(bytes, {});
    // LevelMaker makes at least one level and keeps the last, so there is a front picture whenever
    // there is a result.
    return levels ? std::optional(std::move(levels->pictures.front())) : std::nullopt;
}

std::optional<Picture> Picture::Load(const std::string& path) {
    std::optional<PictureLevels> levels = LoadLevels(path, {});
    return levels ? std::optional(std::move(levels->pictures.front())) : std::nullopt;
}

std::vector<std::uint8_t> Picture::EncodePng() const {
    std::vector<std::uint8_t> bytes;
    if (Count() != 0) {
        // The file starts with the top row: hence the last row and a negative stride.
        stbi_write_png_to_func(AppendBytes, &bytes, _width, _height, kChannels, &At(0, _height - 1),
                               -_width * kChannels);
    }
    return bytes;
}

bool Picture::SavePng(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = EncodePng();
    // No bytes means an empty picture or a failed encoding; neither leaves a file behind.
    if (bytes.empty()) {
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return file.good();
}

void Picture::Premultiply() {
    // Qualified because the plain name would find this method, which takes no pixels.
    Velder::Premultiply(Pixels());
}

void Picture::Unpremultiply() {
    for (Pixel& pixel : Pixels()) {
        // Alpha 0 would divide by zero, and 255 changes nothing. Otherwise red 64 at alpha 128
        // becomes 127, rounded down. The limit catches colours above their alpha: 200 at 100 would
        // give 510.
        if (pixel.a != 0 && pixel.a != 255) {
            pixel.r = static_cast<std::uint8_t>(std::min(pixel.r * 255 / pixel.a, 255));
            pixel.g = static_cast<std::uint8_t>(std::min(pixel.g * 255 / pixel.a, 255));
            pixel.b = static_cast<std::uint8_t>(std::min(pixel.b * 255 / pixel.a, 255));
        }
    }
}

void Picture::MakeOpaque() {
    for (Pixel& pixel : Pixels()) {
        pixel.a = 255;
    }
}

Picture Picture::Halved() const {
    const Halving halving(_width, _height);
    Picture half(halving.Width(), halving.Height());
    if (Count() == 0) {
        return half;
    }
    for (int y = 0; y < half._height; ++y) {
        const auto [lower, upper] = halving.SourceRows(y);
        // The rows do not depend on one another here, as the whole source is in memory; LevelMaker
        // does the same with rows still arriving.
        halving.MakeRow(y, &At(0, lower), &At(0, upper), &half.At(0, y));
    }
    return half;
}

} // namespace Velder
