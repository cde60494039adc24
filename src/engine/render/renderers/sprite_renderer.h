#pragma once

#include "engine/render/renderers/renderer.h"
#include "engine/render/texture/sprite.h"

namespace Velder {

/// Shows a sprite in its entity's x-y plane, with the sprite's pivot at the origin.
class SpriteRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<SpriteRenderer>& type);

    Bounds WorldBounds() const override;
    void Draw(DrawList& list, Paint paint) override;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    Ref<Sprite> sprite;
    Color color = Color::White;
    bool flipX = false;
    bool flipY = false;
    /// In world units; the sprite is sliced to fill it. Zero keeps the sprite's own size.
    Vector2 size;

private:
    void OnEnable() override;
    Rect LocalRect() const;
};

} // namespace Velder
