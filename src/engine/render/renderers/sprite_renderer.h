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

    /// A collider may take rays only where the picture is drawn, so changes of these are noted as of what a pointer
    /// hits.
    const Ref<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(const Ref<Sprite>& sprite) { SetHitSetting(_sprite, sprite); }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flipped) { SetHitSetting(_flipX, flipped); }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flipped) { SetHitSetting(_flipY, flipped); }

    Color color = Color::White;
    /// In world units; the sprite is sliced to fill it. Zero keeps the sprite's own size.
    Vector2 size;

private:
    void OnEnable() override;
    Rect LocalRect() const;

    Ref<Sprite> _sprite;
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace Velder
