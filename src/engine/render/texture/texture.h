#pragma once

#include "engine/core/asset.h"
#include "engine/core/background_work.h"
#include "engine/core/maths/vector.h"
#include "engine/picture/picture.h"

#include <memory>

namespace Velder {

class GpuTexture;

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

/// A picture that can be drawn with. Its size is always known; its pixels reach the graphics device, and those of a
/// file are read, only when it is first drawn. Every drawing of the art folder loads as a texture of its own.
class Texture : public Asset {
public:
    explicit Texture(Picture picture);
    /// A picture file of a known size. If it turns out missing or damaged, that is logged and a placeholder shows.
    Texture(std::string file, int width, int height);
    ~Texture() override;

    /// From PNG or JPEG data; none when it is damaged.
    static Ref<Texture> FromBytes(std::span<const std::uint8_t> bytes);
    static Ref<Texture> FromBytes(std::string_view bytes);
    static const Ref<Texture>& White();
    /// A loud chequerboard that stands in for a picture that could not be had.
    static const Ref<Texture>& Placeholder();

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vector2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

    virtual Picture ReadPixels();
    void SetPixels(Picture picture);
    /// Has the picture of a file read and readied for the device on a background thread, so that its first drawing
    /// finds it done. Nothing happens when it is already on the device, is not read from a file, or there is no
    /// device to draw with.
    void ReadAhead();

    /// The device's copy, made or brought up to date. Needs a graphics context.
    GpuTexture& OnDevice();

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

protected:
    Texture(int width, int height);

    /// Fills a new device texture.
    virtual void Upload(GpuTexture& target);
    /// Brings the device's copy up to date before each use.
    virtual void Refresh(GpuTexture&) {}
    bool IsOnDevice() const;
    void ReleaseFromDevice();

private:
    void LogUnreadable() const;

    int _width = 0;
    int _height = 0;
    std::string _file;
    Picture _picture;
    /// The premultiplied picture of the file and its smaller levels, or none when the file is missing or damaged.
    BackgroundWork::Result<std::optional<std::vector<Picture>>> _readAhead;
    std::unique_ptr<GpuTexture> _onDevice;
};

} // namespace Velder
