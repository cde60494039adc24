/*
 * Lays a text out in pixels around the label's origin and draws it through a matrix that brings
 * pixels to world units. Surfaces builds the quads when they are first needed, for drawing or for
 * bounds, and keeps them until a setter drops them; moving the label needs no new layout.
 */
#include "engine/text/world_label.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/text/font/font.h"

namespace Velder {

void WorldLabel::Describe(TypeBuilder<WorldLabel>& type) {
    type.Property("text", &WorldLabel::Text, &WorldLabel::SetText);
    type.Property("style", &WorldLabel::Style, &WorldLabel::SetStyle);
    type.Property("color", &WorldLabel::GetColor, &WorldLabel::SetColor);
    type.Property("alpha", &WorldLabel::Alpha, &WorldLabel::SetAlpha);
    type.Property("size", &WorldLabel::Size, &WorldLabel::SetSize);
    type.Field("pixelsPerUnit", &WorldLabel::pixelsPerUnit);
}
VELDER_REGISTER(WorldLabel);

void WorldLabel::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        _surfaces.reset();
    }
}

void WorldLabel::SetStyle(TextStyle style) {
    _style = std::move(style);
    _surfaces.reset();
}

void WorldLabel::SetColor(Color color) {
    _style.color = color;
    _surfaces.reset();
}

void WorldLabel::SetSize(Vector2 size) {
    _size = size;
    _surfaces.reset();
}

const std::vector<Surface>& WorldLabel::Surfaces() const {
    if (!_surfaces) {
        TextStyle style = _style;
        // Without a width there is nothing to wrap at, and fitting needs both sides. The copy
        // leaves the label's own style as it was set.
        style.wrap &= _size.x > 0;
        style.fit &= _size.x > 0 && _size.y > 0;
        _surfaces = TextLayout(_text, style, Rect::MinMax(-_size / 2, _size / 2)).BuildSurfaces();
    }
    return *_surfaces;
}

Matrix4 WorldLabel::PixelsToWorld() const {
    // At 100 pixels per unit, a text 200 pixels wide spans 2 units before the transform's scale.
    return GetTransform()->LocalToWorld() * Matrix4::TRS({}, {}, Vector3::One / pixelsPerUnit);
}

Bounds WorldLabel::WorldBounds() const {
    const Matrix4 pixelsToWorld = PixelsToWorld();
    // Starts as a point at the origin, which is all that an empty text leaves.
    Bounds bounds{pixelsToWorld.Translation(), {}};
    for (const Surface& surface : Surfaces()) {
        for (const Vertex& vertex : surface.geometry.vertices) {
            bounds.Encapsulate(pixelsToWorld.TransformPoint(vertex.position));
        }
    }
    return bounds;
}

void WorldLabel::Draw(DrawList& list, Paint paint) {
    // The surfaces bring the text material or none, so the label's own material counts here by its
    // tint.
    paint.tint = paint.tint * SharedMaterial()->Tint();
    list.Add(Surfaces(), PixelsToWorld(), paint);
}

} // namespace Velder
