#include "engine/render/device/gpu_texture.h"

#include "engine/picture/atlas_index.h"
#include "engine/render/device/graphics_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <span>
#include <utility>

namespace Velder {
namespace {

/// Uploads go through a unit of their own, so that one in the middle of a draw unbinds none of its textures.
void BindForUpload(GLuint texture) {
    constexpr int kUploadUnit = 7;
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

/// What every texture holds on the device, by its sizes.
std::size_t bytesHeld = 0;
/// The last version given to any texture.
std::uint64_t lastVersion = 0;

/// The bytes of a chain of `levels` levels from `width` by `height` down, each half the size of the one before.
std::size_t ChainBytes(int width, int height, int levels, std::size_t bytesAPixel) {
    std::size_t bytes = 0;
    for (int level = 0; level < levels; ++level) {
        bytes += static_cast<std::size_t>(std::max(width >> level, 1)) * std::max(height >> level, 1) * bytesAPixel;
    }
    return bytes;
}

} // namespace

GpuTexture::GpuTexture() : _contextNumber(GraphicsDevice::ContextNumber()), _version(++lastVersion) {
    glGenTextures(1, &_texture);
}

GpuTexture::~GpuTexture() {
    Hold(0);
    if (IsAlive()) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_depthBuffer);
        glDeleteTextures(1, &_texture);
    }
}

std::size_t GpuTexture::BytesHeld() {
    return bytesHeld;
}

void GpuTexture::NoteChange() {
    _version = ++lastVersion;
}

void GpuTexture::Hold(std::size_t bytes) {
    bytesHeld += bytes - std::exchange(_bytesHeld, bytes);
}

bool GpuTexture::IsAlive() const {
    return _contextNumber == GraphicsDevice::ContextNumber();
}

int GpuTexture::LevelCount(int width, int height) {
    return std::min(width, height) >> AtlasIndex::kSmallestMipLevel > 0 ? AtlasIndex::kSmallestMipLevel + 1 : 1;
}

std::vector<Picture> GpuTexture::LevelsFrom(Picture picture, int firstLevel) {
    const int count = LevelCount(picture.Width(), picture.Height());
    firstLevel = std::clamp(firstLevel, 0, count - 1);
    std::vector<Picture> levels;
    levels.push_back(std::move(picture));
    for (int level = 1; level < count; ++level) {
        Picture smaller = levels.back().Halved();
        // A level that is left out goes at once, so that a large picture is held whole for no longer than it takes
        // to halve it.
        if (level <= firstLevel) {
            levels.clear();
        }
        levels.push_back(std::move(smaller));
    }
    return levels;
}

void GpuTexture::StoreColors(std::vector<Picture> levels, int firstLevel) {
    AllocateColors(levels.front().Width(), levels.front().Height(), firstLevel, static_cast<int>(levels.size()));
    for (int index = 0; index < _levelCount; ++index) {
        Picture& held = levels[index];
        StoreColorRows(index, held, 0, held.Height());
        held = {};
    }
}

void GpuTexture::AllocateColors(int width, int height, int firstLevel, int levelCount) {
    _width = width;
    _height = height;
    _firstLevel = firstLevel;
    _levelCount = levelCount;
    _isOpaque = true;
    NoteChange();
    BindForUpload(_texture);
    // The levels come made rather than from glGenerateMipmap, which a software rasteriser runs as a draw on the
    // main thread, and whose shader it compiles at its first use. The device's level 0 is the finest level held
    // rather than a base level above 0, since a driver may keep room for every level from 0 up. Room for all the
    // levels is made at once: given one level at a time, a driver may hold each apart and then copy them all into
    // one block when the texture is first used, which holds it twice for a moment. The device copies each level as
    // it is given, so the finest, three quarters of the whole, need not wait in main memory for the smaller ones.
    glTexStorage2D(GL_TEXTURE_2D, _levelCount, GL_RGBA8, _width, _height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, _levelCount - 1);
    Hold(ChainBytes(_width, _height, _levelCount, 4));
}

void GpuTexture::StoreColorRows(int index, const Picture& level, int row, int count) {
    const std::span<const Pixel> rows = level.Pixels().subspan(static_cast<std::size_t>(row) * level.Width(),
                                                               static_cast<std::size_t>(count) * level.Width());
    if (index == 0) {
        _isOpaque = _isOpaque && std::ranges::all_of(rows, [](const Pixel& pixel) { return pixel.a == 255; });
    }
    NoteChange();
    BindForUpload(_texture);
    glTexSubImage2D(GL_TEXTURE_2D, index, 0, row, level.Width(), count, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
}

void GpuTexture::AllocateGrey(int width, int height) {
    _isGrey = true;
    _width = width;
    _height = height;
    NoteChange();
    BindForUpload(_texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, width, height);
    Hold(ChainBytes(width, height, 1, 1));
}

void GpuTexture::StoreGrey(int left, int bottom, int width, int height, const std::uint8_t* values) {
    NoteChange();
    BindForUpload(_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, bottom, width, height, GL_RED, GL_UNSIGNED_BYTE, values);
}

void GpuTexture::AllocateTarget(int width, int height) {
    _width = width;
    _height = height;
    NoteChange();
    BindForUpload(_texture);
    const Picture blank(width, height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.Pixels().data());

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    Hold(ChainBytes(width, height, 1, 4));
}

void GpuTexture::EnsureDepthBuffer() {
    if (_depthBuffer != 0) {
        return;
    }
    glGenRenderbuffers(1, &_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    Hold(_bytesHeld + ChainBytes(_width, _height, 1, 4));
}

void GpuTexture::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, _texture);
}

} // namespace Velder
