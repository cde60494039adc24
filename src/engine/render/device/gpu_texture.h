#pragma once

#include "engine/picture/picture.h"

#include <span>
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

    /// The smaller levels that a picture of its size is sampled from, made from it by `Picture::Halved`. They are
    /// plain pictures, so that any thread can make them ahead of the upload.
    static std::vector<Picture> SmallerLevels(const Picture& picture);
    /// Takes premultiplied pixels, and the smaller levels made from them.
    void StoreColors(const Picture& picture, std::span<const Picture> smallerLevels);
    /// Makes room for one byte a pixel, which `StoreGreyRows` fills.
    void AllocateGrey(int width, int height);
    void StoreGreyRows(int firstRow, int rowCount, const std::uint8_t* values);
    /// Makes it a blank target for drawing.
    void AllocateTarget(int width, int height);

    void Bind(int unit);
    bool HasMipLevels() const { return _hasMipLevels; }
    /// Whether every pixel is opaque; false for a target.
    bool IsOpaque() const { return _isOpaque; }
    /// Gives a target its depth buffer, which most never need.
    void EnsureDepthBuffer();
    unsigned Framebuffer() const { return _framebuffer; }

private:
    int _contextNumber;
    unsigned _texture = 0;
    unsigned _framebuffer = 0;
    unsigned _depthBuffer = 0;
    int _width = 0;
    int _height = 0;
    bool _hasMipLevels = false;
    bool _isOpaque = false;
};

} // namespace Velder
