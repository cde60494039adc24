#pragma once

#include "engine/render/texture/texture.h"

namespace Velder {

/// A texture that cameras and full-screen passes can draw into.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height);

    /// What has been drawn into it; transparent when nothing has, as in a run without a graphics context.
    Picture ReadPixels() override;
    /// Frees the device's memory. The texture is blank when it is next used.
    void Release() { ReleaseFromDevice(); }

private:
    void Upload(GpuTexture& target) override;
};

} // namespace Velder
