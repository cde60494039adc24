#pragma once

#include "engine/render/renderers/renderer.h"
#include "engine/render/texture/sprite.h"

#include <optional>

namespace Velder {

/// Draws a band that faces the camera along a row of points, its width and colour changing from start to end.
class RibbonRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<RibbonRenderer>& type);

    Bounds WorldBounds() const override;
    void Draw(DrawList& list, Paint paint) override;

    /// In world units.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White;
    Color endColor = Color::White;
    /// Stretched along the band, its left edge at the start. Without one the material's texture is.
    Ref<Sprite> sprite;
    /// A world rectangle on the plane z = 0: when set, the band shows only where it lies in front of it.
    std::optional<Rect> clipArea;

protected:
    /// In world space, from the start.
    virtual std::vector<Vector3> Path() const = 0;
};

} // namespace Velder
