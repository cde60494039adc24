#pragma once

#include "engine/core/object.h"

namespace Velder {
class Camera;
class RenderTexture;
class Texture;
}

namespace RenderTextureUtils {

/// What the camera sees, at an eighth of the screen's size: stretched, it makes a blurred backdrop.
Velder::Ref<Velder::RenderTexture> Render(const Velder::Ref<Velder::Camera>& camera);

} // namespace RenderTextureUtils

namespace ExtensionMethod {

/// An opaque copy of what has been drawn.
Velder::Ref<Velder::Texture> toTexture2D(const Velder::Ref<Velder::RenderTexture>& renderTexture);

} // namespace ExtensionMethod
