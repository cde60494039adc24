#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {

class RenderTexture;

/// A full-screen pass over all that has been drawn up to and including the camera on the same entity.
class ImageEffect : public VelderBehaviour {
public:
    /// Called while it is enabled. It must fill the destination, normally with `Graphics::Blit`; a destination of
    /// none is the window.
    virtual void OnRenderImage(const Ref<RenderTexture>& source, const Ref<RenderTexture>& destination) = 0;
};

} // namespace Velder
