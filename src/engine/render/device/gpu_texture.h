#pragma once

#include "engine/picture/picture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velder {

/// A texture in the graphics device's memory. It belongs to the context that was current when it was made.
class GpuTexture {
public:
    GpuTexture();
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    /// False once its context has gone.
    bool IsAlive() const;

    /// How many mip levels a picture of this size is sampled from: itself and the smaller ones that
    /// `Picture::Halved` makes of it.
    static int LevelCount(int width, int height);
    /// The levels of a picture from `firstLevel` on, the finer ones left out. They are plain pictures, so that any
    /// thread can make them ahead of the upload.
    static std::vector<Picture> LevelsFrom(Picture picture, int firstLevel);
    /// Takes premultiplied levels of a picture, the first of them its level `firstLevel`. The device holds only
    /// these: a draw samples them as it would the whole chain wherever it shows the picture at that level or a
    /// smaller one. Each level is let go as soon as the device has its copy.
    void StoreColors(std::vector<Picture> levels, int firstLevel);
    /// Makes room for `levelCount` premultiplied levels from `width` by `height` down, the first of them the picture's
    /// level `firstLevel`, which `StoreColorRows` then fills a strip at a time. Nothing may draw from it until every
    /// row of every level has been stored.
    void AllocateColors(int width, int height, int firstLevel, int levelCount);
    /// Fills `count` rows of the level held at `index` (0 the finest held) from `row` on, from the same rows of that
    /// level's picture.
    void StoreColorRows(int index, const Picture& level, int row, int count);
    /// Makes room for one byte a pixel, which `StoreGrey` fills.
    void AllocateGrey(int width, int height);
    /// Fills a rectangle of it, row by row from the bottom one, with `values` of one byte a pixel.
    void StoreGrey(int left, int bottom, int width, int height, const std::uint8_t* values);
    /// Makes it a blank target for drawing.
    void AllocateTarget(int width, int height);

    void Bind(int unit);
    bool HasMipLevels() const { return _levelCount > 1; }
    /// The most detailed level held.
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Whether it holds one byte a pixel.
    bool IsGrey() const { return _isGrey; }
    bool HasDepthBuffer() const { return _depthBuffer != 0; }
    /// The picture's most detailed level that the device holds, and how many it holds from there.
    int FirstLevel() const { return _firstLevel; }
    int LevelCountHeld() const { return _levelCount; }
    /// Whether every pixel is opaque; false for a target.
    bool IsOpaque() const { return _isOpaque; }
    /// Gives a target its depth buffer, which most never need.
    void EnsureDepthBuffer();
    unsigned Framebuffer() const { return _framebuffer; }

    /// The bytes that the device holds for it, by its sizes.
    std::size_t Bytes() const { return _bytesHeld; }
    /// The bytes that the device holds for every texture now: their levels, targets and depth buffers.
    static std::size_t BytesHeld();

    /// Differs from every earlier reading of any texture's once its pixels may have changed: it was filled or drawn
    /// into.
    std::uint64_t Version() const { return _version; }
    /// Says that something may have drawn into it.
    void NoteChange();

private:
    /// Counts the room that the device holds for it as `bytes`, in place of what it counted before.
    void Hold(std::size_t bytes);

    int _contextNumber;
    unsigned _texture = 0;
    unsigned _framebuffer = 0;
    unsigned _depthBuffer = 0;
    int _width = 0;
    int _height = 0;
    int _firstLevel = 0;
    int _levelCount = 1;
    bool _isOpaque = false;
    bool _isGrey = false;
    std::size_t _bytesHeld = 0;
    std::uint64_t _version = 0;
};

} // namespace Velder
