#include "game/meta/widgets/render_texture_utils.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"

using namespace Velder;

namespace {

// The backdrop is an eighth of the screen, which a stretch blurs.
constexpr int kReduction = 8;

} // namespace

namespace RenderTextureUtils {

Ref<RenderTexture> Render(const Ref<Camera>& camera) {
    const auto texture = Make<RenderTexture>(Screen::Width() / kReduction, Screen::Height() / kReduction);
    texture->filterMode = FilterMode::Bilinear;
    if (camera) {
        camera->targetTexture = texture;
        camera->Render();
        camera->targetTexture = nullptr;
    }
    return texture;
}

} // namespace RenderTextureUtils

namespace ExtensionMethod {

Ref<Texture> toTexture2D(const Ref<RenderTexture>& renderTexture) {
    if (!renderTexture) {
        return nullptr;
    }
    // Twenty-four bits: the copy keeps no alpha.
    Picture picture = renderTexture->ReadPixels();
    picture.MakeOpaque();
    const auto texture = Make<Texture>(std::move(picture));
    texture->filterMode = FilterMode::Bilinear;
    return texture;
}

} // namespace ExtensionMethod
