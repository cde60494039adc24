/*
 * Draws a sprite as a single quad at its own size or, when a size is set, as slices that fill it.
 * LocalRect places the picture around the pivot for both drawing and bounds. Enabling the renderer
 * also prepares the texture, in a way that depends on whether its layer is covered.
 */
#include "engine/render/renderers/sprite_renderer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"

namespace Velder {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite);
    type.Field("color", &SpriteRenderer::color);
    type.Property("alpha", &SpriteRenderer::Alpha, &SpriteRenderer::SetAlpha);
    type.Property("flipX", &SpriteRenderer::FlipX, &SpriteRenderer::SetFlipX);
    type.Property("flipY", &SpriteRenderer::FlipY, &SpriteRenderer::SetFlipY);
    type.Field("size", &SpriteRenderer::size);
}
VELDER_REGISTER(SpriteRenderer);

/// A flipped side has a negative length.
Rect SpriteRenderer::LocalRect() const {
    // Callers must have checked that there is a sprite. One of 200 by 100 pixels at 100 pixels per
    // unit measures 2 by 1.
    const Vector2 unflipped = size == Vector2::Zero ? _sprite->PixelSize() / _sprite->PixelsPerUnit() : size;
    const Vector2 extent = unflipped * Vector2{_flipX ? -1.0f : 1.0f, _flipY ? -1.0f : 1.0f};
    // The pivot stays at the origin when flipped: with a width of 2 and a pivot x of 0.25, the
    // picture runs from -0.5 to 1.5, and flipped from 0.5 to -1.5.
    return {-_sprite->Pivot().x * extent.x, -_sprite->Pivot().y * extent.y, extent.x, extent.y};
}

void SpriteRenderer::OnEnable() {
    Renderer::OnEnable();
    // Shown from the next drawing on, which then need not wait for the picture to be read. Behind a loading screen
    // it may never be shown at all.
    if (!_sprite) {
        return;
    }
    if (Camera::IsLayerCovered(Entity()->Layer())) {
        _sprite->GetTexture()->MarkInUse();
    } else {
        _sprite->GetTexture()->ReadAhead();
    }
}

Bounds SpriteRenderer::WorldBounds() const {
    const Rect area = _sprite ? LocalRect() : Rect{};
    return TransformBounds({area.Center(), area.Size()}, GetTransform()->LocalToWorld());
}

void SpriteRenderer::Draw(DrawList& list, Paint paint) {
    if (!_sprite) {
        return;
    }
    paint.texture = _sprite->GetTexture();
    if (size == Vector2::Zero) {
        list.AddQuad(LocalRect(), _sprite->Uv(), color, GetTransform()->LocalToWorld(), paint);
        return;
    }
    // Shared by all sliced sprites to reuse its memory. The next such draw overwrites it, so Draw
    // must not run on two threads at once.
    static Geometry quads;
    quads.Clear();
    _sprite->AddSliced(quads, LocalRect(), 1 / _sprite->PixelsPerUnit(), color);
    list.Add(quads, GetTransform()->LocalToWorld(), paint);
}

} // namespace Velder
