/*
 * Keeps the mask's colour, picture and value as plain fields and hands them to a material at each
 * draw, so a change made through SetMask or UpdateMaskValue shows the next time the camera's
 * picture is drawn. LateUpdate ties the colour's alpha to the value when asked to, and the
 * caption's alpha to the colour. The material is made at the first draw and dropped when the
 * component is disabled.
 */
#include "game/meta/navigation/screen_transition_image_effect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/graphics.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/render_texture.h"
#include "engine/ui/graphics/label.h"

using namespace Velder;

void ScreenTransitionImageEffect::Describe(TypeBuilder<ScreenTransitionImageEffect>& type) {
    type.Field("text", &ScreenTransitionImageEffect::text);
    type.Field("maskValue", &ScreenTransitionImageEffect::maskValue);
    type.Field("maskColor", &ScreenTransitionImageEffect::maskColor);
    type.Field("maskTexture", &ScreenTransitionImageEffect::maskTexture);
    type.Field("maskInvert", &ScreenTransitionImageEffect::maskInvert);
    type.Field("affectedAlphaColor", &ScreenTransitionImageEffect::affectedAlphaColor);
}
VELDER_REGISTER(ScreenTransitionImageEffect);

void ScreenTransitionImageEffect::SetMask(Color color, const Ref<Texture>& texture, bool invert, bool affectedAplha) {
    maskColor = color;
    maskTexture = texture;
    maskInvert = invert;
    affectedAlphaColor = affectedAplha;
}

void ScreenTransitionImageEffect::SetText(const std::string& caption) {
    if (text) {
        text->SetText(caption);
    }
}

void ScreenTransitionImageEffect::Start() {
    maskValue = 0;
}

void ScreenTransitionImageEffect::LateUpdate() {
    // With the flag set, the alpha given to SetMask is overwritten each frame: at a maskValue of
    // 0.25, colour and caption both get alpha 0.25. Without it the caption simply follows the
    // colour's own alpha.
    if (affectedAlphaColor) {
        maskColor.a = maskValue;
    }
    if (text) {
        text->SetAlpha(maskColor.a);
    }
}

void ScreenTransitionImageEffect::OnDisable() {
    _material = nullptr;
    SetText("");
}

void ScreenTransitionImageEffect::OnRenderImage(const Ref<RenderTexture>& source,
                                                const Ref<RenderTexture>& destination) {
    if (!_material) {
        _material = Make<Material>("Hidden/ScreenTransitionImageEffect");
    }
    _material->SetColor("_MaskColor", maskColor);
    // DrawnMaskValue takes the picture by reference, so without a source the plain value is used.
    _material->SetFloat("_MaskValue", source ? DrawnMaskValue(*source) : maskValue);
    _material->SetTexture("_MaskTex", maskTexture);
    // The material is kept between draws, so the keyword has to be turned off as well as on.
    if (maskInvert) {
        _material->EnableKeyword("INVERT_MASK");
    } else {
        _material->DisableKeyword("INVERT_MASK");
    }
    Graphics::Blit(source, destination, _material);
}
