#include "engine/picture/picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <sstream>
#include <utility>

namespace Velder {
namespace {

constexpr int kChannels = 4;
constexpr int kLargestSide = 8192;

/// Where a pixel of the smaller picture takes its colour from along one side: between two source pixels, the
/// second counting for `weight`.
struct SampleSpot {
    int first = 0;
    int second = 0;
    float weight = 0;
};

/// Each smaller pixel samples the larger one at its own centre, so that the two pictures cover the same ground: on
/// an even side that is the average of two pixels.
std::vector<SampleSpot> SampleSpots(int from, int to) {
    std::vector<SampleSpot> spots(to);
    for (int index = 0; index < to; ++index) {
        const float centre = std::clamp((index + 0.5f) * from / to - 0.5f, 0.f, static_cast<float>(from - 1));
        const int first = static_cast<int>(centre);
        spots[index] = {first, std::min(first + 1, from - 1), centre - first};
    }
    return spots;
}

void AppendBytes(void* target, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(target);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

} // namespace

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

Picture::Picture(int width, int height, Storage pixels) : _width(width), _height(height), _pixels(std::move(pixels)) {}

Picture::Picture(const Picture& other) : Picture(other._width, other._height) {
    if (Count() != 0) {
        std::memcpy(_pixels.get(), other._pixels.get(), Count() * sizeof(Pixel));
    }
}

Picture::Picture(Picture&& other) noexcept
    : _width(std::exchange(other._width, 0)),
      _height(std::exchange(other._height, 0)),
      _pixels(std::move(other._pixels)) {}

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
    if (bytes.empty() || bytes.size() > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, nullptr) || width > kLargestSide ||
        height > kLargestSide) {
        return std::nullopt;
    }
    // The file starts with the top row, the engine with the bottom one: the decoder turns its own buffer over in
    // place, and the picture keeps that buffer.
    stbi_set_flip_vertically_on_load_thread(1);
    Storage decoded(
        reinterpret_cast<Pixel*>(stbi_load_from_memory(bytes.data(), length, &width, &height, nullptr, kChannels)),
        stbi_image_free);
    stbi_set_flip_vertically_on_load_thread(0);
    if (!decoded || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return Picture(width, height, std::move(decoded));
}

std::optional<Picture> Picture::Load(const std::string& path) {
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    const std::string bytes = std::move(content).str();
    return Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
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
    if (bytes.empty()) {
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return file.good();
}

void Picture::Premultiply() {
    for (Pixel& pixel : Pixels()) {
        pixel.r = static_cast<std::uint8_t>((pixel.r * pixel.a + 127) / 255);
        pixel.g = static_cast<std::uint8_t>((pixel.g * pixel.a + 127) / 255);
        pixel.b = static_cast<std::uint8_t>((pixel.b * pixel.a + 127) / 255);
    }
}

void Picture::Unpremultiply() {
    for (Pixel& pixel : Pixels()) {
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
    Picture half(std::max(_width / 2, 1), std::max(_height / 2, 1));
    if (_width % 2 == 0 && _height % 2 == 0) {
        // The common case, in whole numbers: the same averages, rounded the same way, several times faster.
        for (int y = 0; y < half._height; ++y) {
            const Pixel* lower = &At(0, 2 * y);
            const Pixel* upper = &At(0, 2 * y + 1);
            for (int x = 0; x < half._width; ++x, lower += 2, upper += 2) {
                const auto average = [&](std::uint8_t Pixel::* part) {
                    return static_cast<std::uint8_t>(
                        (lower[0].*part + lower[1].*part + upper[0].*part + upper[1].*part + 2) / 4);
                };
                half.At(x, y) = {average(&Pixel::r), average(&Pixel::g), average(&Pixel::b), average(&Pixel::a)};
            }
        }
        return half;
    }
    const std::vector<SampleSpot> columns = SampleSpots(_width, half._width);
    const std::vector<SampleSpot> rows = SampleSpots(_height, half._height);
    for (int y = 0; y < half._height; ++y) {
        const SampleSpot& row = rows[y];
        for (int x = 0; x < half._width; ++x) {
            const SampleSpot& column = columns[x];
            const auto channel = [&](std::uint8_t Pixel::* part) {
                const auto along = [&](int sourceRow) {
                    return (1 - column.weight) * At(column.first, sourceRow).*part +
                           column.weight * At(column.second, sourceRow).*part;
                };
                const float value = (1 - row.weight) * along(row.first) + row.weight * along(row.second);
                return static_cast<std::uint8_t>(std::lround(value));
            };
            half.At(x, y) = {channel(&Pixel::r), channel(&Pixel::g), channel(&Pixel::b), channel(&Pixel::a)};
        }
    }
    return half;
}

} // namespace Velder
