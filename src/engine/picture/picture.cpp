#include "engine/picture/picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

namespace Velder {
namespace {

constexpr int kChannels = 4;
constexpr int kLargestSide = 8192;

void AppendBytes(void* target, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(target);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

} // namespace

Picture::Picture(int width, int height, Pixel fill)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * _height, fill) {}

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
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), length, &width, &height, nullptr, kChannels), stbi_image_free);
    if (!decoded || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    Picture picture(width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
    for (int row = 0; row < height; ++row) {
        std::memcpy(&picture.At(0, height - 1 - row), decoded.get() + row * rowBytes, rowBytes);
    }
    return picture;
}

std::optional<Picture> Picture::Load(const std::string& path) {
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    const std::string bytes = std::move(content).str();
    return Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::vector<std::uint8_t> Picture::EncodePng() const {
    std::vector<std::uint8_t> bytes;
    if (!_pixels.empty()) {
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
    for (Pixel& pixel : _pixels) {
        pixel.r = static_cast<std::uint8_t>((pixel.r * pixel.a + 127) / 255);
        pixel.g = static_cast<std::uint8_t>((pixel.g * pixel.a + 127) / 255);
        pixel.b = static_cast<std::uint8_t>((pixel.b * pixel.a + 127) / 255);
    }
}

void Picture::Unpremultiply() {
    for (Pixel& pixel : _pixels) {
        if (pixel.a != 0 && pixel.a != 255) {
            pixel.r = static_cast<std::uint8_t>(std::min(pixel.r * 255 / pixel.a, 255));
            pixel.g = static_cast<std::uint8_t>(std::min(pixel.g * 255 / pixel.a, 255));
            pixel.b = static_cast<std::uint8_t>(std::min(pixel.b * 255 / pixel.a, 255));
        }
    }
}

void Picture::MakeOpaque() {
    for (Pixel& pixel : _pixels) {
        pixel.a = 255;
    }
}

} // namespace Velder
