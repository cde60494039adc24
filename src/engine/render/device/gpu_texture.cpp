#include "engine/render/device/gpu_texture.h"

#include "engine/picture/atlas_index.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/quality_settings.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace Velder {
namespace {

/// Uploads go through a unit of their own, so that one in the middle of a draw unbinds none of its textures.
void BindForUpload(GLuint texture) {
    constexpr int kUploadUnit = 7;
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

GpuTexture::GpuTexture() : _contextNumber(GraphicsDevice::ContextNumber()) {
    glGenTextures(1, &_texture);
}

GpuTexture::~GpuTexture() {
    if (IsAlive()) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_depthBuffer);
        glDeleteTextures(1, &_texture);
    }
}

bool GpuTexture::IsAlive() const {
    return _contextNumber == GraphicsDevice::ContextNumber();
}

std::vector<Picture> GpuTexture::SmallerLevels(const Picture& picture) {
    std::vector<Picture> levels;
    if (std::min(picture.Width(), picture.Height()) >> AtlasIndex::kSmallestMipLevel > 0) {
        for (int level = 1; level <= AtlasIndex::kSmallestMipLevel; ++level) {
            levels.push_back((levels.empty() ? picture : levels.back()).Halved());
        }
    }
    return levels;
}

void GpuTexture::StoreColors(const Picture& picture, std::span<const Picture> smallerLevels) {
    _width = picture.Width();
    _height = picture.Height();
    BindForUpload(_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.Pixels().data());
    _isOpaque = std::ranges::all_of(picture.Pixels(), [](const Pixel& pixel) { return pixel.a == 255; });
    // The levels come made rather than from glGenerateMipmap, which a software rasteriser runs as a draw on the
    // main thread, and whose shader it compiles at its first use.
    _hasMipLevels = !smallerLevels.empty();
    for (std::size_t level = 1; level <= smallerLevels.size(); ++level) {
        const Picture& smaller = smallerLevels[level - 1];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, smaller.Width(), smaller.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, smaller.Pixels().data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(smallerLevels.size()));
    if (_hasMipLevels) {
        glTexParameteri(
            GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL,
            std::clamp(QualitySettings::Current().masterTextureLimit, 0, static_cast<int>(smallerLevels.size())));
    }
}

void GpuTexture::AllocateGrey(int width, int height) {
    _width = width;
    _height = height;
    BindForUpload(_texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, width, height);
}

void GpuTexture::StoreGreyRows(int firstRow, int rowCount, const std::uint8_t* values) {
    BindForUpload(_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, _width, rowCount, GL_RED, GL_UNSIGNED_BYTE, values);
}

void GpuTexture::AllocateTarget(int width, int height) {
    _width = width;
    _height = height;
    BindForUpload(_texture);
    const Picture blank(width, height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.Pixels().data());

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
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
}

void GpuTexture::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, _texture);
}

} // namespace Velder
