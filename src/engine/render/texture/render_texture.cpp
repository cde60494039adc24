/*
 * Keeps a drawing target at least one pixel wide and high, gives the device room for it without
 * any colours to upload, and reads back what was drawn, with the alpha multiplication undone.
 */
#include "engine/render/texture/render_texture.h"

#include "engine/render/device/gpu_texture.h"
#include "engine/render/device/graphics_device.h"

#include <algorithm>

namespace Velder {

RenderTexture::RenderTexture(int width, int height) : Texture(std::max(width, 1), std::max(height, 1)) {}

Picture RenderTexture::ReadPixels() {
    if (!IsOnDevice()) {
        return {Width(), Height()};
    }
    Picture picture = GraphicsDevice::Current()->ReadPixels(Ref<RenderTexture>(this));
    picture.Unpremultiply();
    return picture;
}

void RenderTexture::Upload(GpuTexture& target) {
    target.AllocateTarget(Width(), Height());
}

} // namespace Velder
