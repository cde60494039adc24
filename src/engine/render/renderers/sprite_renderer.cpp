#include "engine/render/renderers/sprite_renderer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"

namespace Velder {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
    type.Property("alpha", &SpriteRenderer::Alpha, &SpriteRenderer::SetAlpha);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("size", &SpriteRenderer::size);
}
VELDER_REGISTER(SpriteRenderer);

/// A flipped side has a negative length.
Rect SpriteRenderer::LocalRect() const {
    const Vector2 unflipped = size == Vector2::Zero ? sprite->PixelSize() / sprite->PixelsPerUnit() : size;
    const Vector2 extent = unflipped * Vector2{flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f};
    return {-sprite->Pivot().x * extent.x, -sprite->Pivot().y * extent.y, extent.x, extent.y};
}

void SpriteRenderer::OnEnable() {
    Renderer::OnEnable();
    // Shown from the next drawing on, which then need not wait for the picture to be read. Behind a loading screen
    // it may never be shown at all.
    if (!sprite) {
        return;
    }
    if (Camera::IsLayerCovered(Entity()->Layer())) {
        sprite->GetTexture()->MarkInUse();
    } else {
        sprite->GetTexture()->ReadAhead();
    }
}

Bounds SpriteRenderer::WorldBounds() const {
    const Rect area = sprite ? LocalRect() : Rect{};
    return TransformBounds({area.Center(), area.Size()}, GetTransform()->LocalToWorld());
}

void SpriteRenderer::Draw(DrawList& list, Paint paint) {
    if (!sprite) {
        return;
    }
    paint.texture = sprite->GetTexture();
    if (size == Vector2::Zero) {
        list.AddQuad(LocalRect(), sprite->Uv(), color, GetTransform()->LocalToWorld(), paint);
        return;
    }
    static Geometry quads;
    quads.Clear();
    sprite->AddSliced(quads, LocalRect(), 1 / sprite->PixelsPerUnit(), color);
    list.Add(quads, GetTransform()->LocalToWorld(), paint);
}

} // namespace Velder
