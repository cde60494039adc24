#pragma once

#include "engine/core/maths/color.h"
#include "engine/render/image_effect.h"

namespace Velder {
class Label;
class Material;
class Texture;
}

/// Draws a colour over the camera's picture, as far as a mask and a value from 0 to 1 say, with a caption.
class ScreenTransitionImageEffect : public Velder::ImageEffect {
public:
    static void Describe(Velder::TypeBuilder<ScreenTransitionImageEffect>& type);

    void SetMask(Velder::Color color, const Velder::Ref<Velder::Texture>& texture, bool invert, bool affectedAplha);
    void UpdateMaskValue(float value) { maskValue = value; }
    void SetText(const std::string& caption);

    void OnRenderImage(const Velder::Ref<Velder::RenderTexture>& source,
                       const Velder::Ref<Velder::RenderTexture>& destination) override;

    Velder::Ref<Velder::Label> text;
    float maskValue = 0;
    Velder::Color maskColor = Velder::Color::Black;
    Velder::Ref<Velder::Texture> maskTexture;
    bool maskInvert = false;
    /// Whether the colour also fades in with the value.
    bool affectedAlphaColor = false;

    /// The value that the mask is drawn with over a picture of that size.
    virtual float DrawnMaskValue(const Velder::RenderTexture& source) const { return maskValue; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Velder::Ref<Velder::Material> _material;
};
