#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Velder {

/// One pixel, eight bits a channel.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Pixel&) const = default;
};

/// Pixels in main memory. Row 0 is the bottom row, as everywhere in the engine.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Pixel fill = {});
    Picture(const Picture& other);
    Picture(Picture&& other) noexcept;
    Picture& operator=(const Picture& other);
    Picture& operator=(Picture&& other) noexcept;
    ~Picture() = default;

    /// Reads PNG or JPEG data; none when it is damaged or unreasonably large.
    static std::optional<Picture> Decode(std::span<const std::uint8_t> bytes);
    static std::optional<Picture> Load(const std::string& path);

    std::vector<std::uint8_t> EncodePng() const;
    bool SavePng(const std::string& path) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    Pixel& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    const Pixel& At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    std::span<Pixel> Pixels() { return {_pixels.get(), Count()}; }
    std::span<const Pixel> Pixels() const { return {_pixels.get(), Count()}; }

    /// Multiplies the colours by their alpha, so that filtering brings no fringe in from transparent pixels.
    void Premultiply();
    void Unpremultiply();
    void MakeOpaque();
    /// Half as wide and high, rounded down but never below one pixel, each pixel sampled from the ground it covers:
    /// where both sides are even, the average of two by two. The smaller levels of a texture are made so.
    Picture Halved() const;

private:
    /// From the C allocator, so that a picture's zeroed memory comes straight from the system.
    using Storage = std::unique_ptr<Pixel[], void (*)(void*)>;

    std::size_t Count() const { return static_cast<std::size_t>(_width) * _height; }

    int _width = 0;
    int _height = 0;
    Storage _pixels{nullptr, &std::free};
};

} // namespace Velder
