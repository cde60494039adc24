#include "engine/render/texture/texture.h"

#include "engine/core/debug.h"
#include "engine/render/device/gpu_texture.h"
#include "engine/render/device/graphics_device.h"

namespace Velder {
namespace {

Picture Chequerboard(int width, int height) {
    constexpr int kSquare = 8;
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.At(x, y) = (x / kSquare + y / kSquare) % 2 == 0 ? Pixel{255, 0, 255, 255} : Pixel{0, 0, 0, 255};
        }
    }
    return picture;
}

/// The picture as the device takes it, followed by its smaller levels.
std::vector<Picture> ReadiedForDevice(Picture picture) {
    picture.Premultiply();
    std::vector<Picture> levels = GpuTexture::SmallerLevels(picture);
    levels.insert(levels.begin(), std::move(picture));
    return levels;
}

std::optional<std::vector<Picture>> ReadForDevice(const std::string& file) {
    std::optional<Picture> picture = Picture::Load(file);
    return picture ? std::optional(ReadiedForDevice(std::move(*picture))) : std::nullopt;
}

} // namespace

Texture::Texture(int width, int height) : _width(width), _height(height) {}

Texture::Texture(Picture picture) {
    SetPixels(std::move(picture));
}

Texture::Texture(std::string file, int width, int height) : _width(width), _height(height), _file(std::move(file)) {}

Texture::~Texture() = default;

Ref<Texture> Texture::FromBytes(std::span<const std::uint8_t> bytes) {
    std::optional<Picture> picture = Picture::Decode(bytes);
    return picture ? Make<Texture>(std::move(*picture)) : Ref<Texture>();
}

Ref<Texture> Texture::FromBytes(std::string_view bytes) {
    return FromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

const Ref<Texture>& Texture::White() {
    static const Ref<Texture> white = Make<Texture>(Picture(1, 1, {255, 255, 255, 255}));
    return white;
}

const Ref<Texture>& Texture::Placeholder() {
    static const Ref<Texture> placeholder = Make<Texture>(Chequerboard(64, 64));
    return placeholder;
}

Picture Texture::ReadPixels() {
    if (_file.empty()) {
        return _picture;
    }
    if (std::optional<Picture> picture = Picture::Load(_file)) {
        return std::move(*picture);
    }
    LogUnreadable();
    return Chequerboard(_width, _height);
}

void Texture::SetPixels(Picture picture) {
    _width = picture.Width();
    _height = picture.Height();
    _picture = std::move(picture);
    _file.clear();
    _readAhead = {};
    ReleaseFromDevice();
}

void Texture::ReadAhead() {
    // Without a device nothing is drawn, and the pictures would only fill the memory.
    if (!_file.empty() && !_readAhead && !IsOnDevice() && GraphicsDevice::Current()) {
        _readAhead =
            BackgroundWork::Start<std::optional<std::vector<Picture>>>([file = _file] { return ReadForDevice(file); });
    }
}

GpuTexture& Texture::OnDevice() {
    if (!IsOnDevice()) {
        _onDevice = std::make_unique<GpuTexture>();
        Upload(*_onDevice);
    }
    Refresh(*_onDevice);
    return *_onDevice;
}

void Texture::Upload(GpuTexture& target) {
    std::optional<std::vector<Picture>> levels;
    if (_file.empty()) {
        levels = ReadiedForDevice(_picture);
    } else {
        levels = _readAhead ? _readAhead.Take() : ReadForDevice(_file);
        if (!levels) {
            LogUnreadable();
            levels = ReadiedForDevice(Chequerboard(_width, _height));
        }
    }
    target.StoreColors(levels->front(), std::span(*levels).subspan(1));
}

void Texture::LogUnreadable() const {
    Debug::LogError("The picture " + _file + " is missing or damaged");
}

bool Texture::IsOnDevice() const {
    return _onDevice && _onDevice->IsAlive();
}

void Texture::ReleaseFromDevice() {
    _onDevice.reset();
}

} // namespace Velder
