#pragma once

#include "engine/render/renderers/renderer.h"
#include "engine/text/layout/text_layout.h"

namespace Velder {

/// A text in its entity's x-y plane, outside any canvas. Its style and size are in pixels, like a sprite's.
class WorldLabel : public Renderer {
public:
    static void Describe(TypeBuilder<WorldLabel>& type);

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    const TextStyle& Style() const { return _style; }
    void SetStyle(TextStyle style);
    Color GetColor() const { return _style.color; }
    void SetColor(Color color);
    float Alpha() const { return _style.color.a; }
    void SetAlpha(float alpha) { SetColor(_style.color.WithAlpha(alpha)); }
    /// The box around the entity. Without a width nothing wraps, and the alignment says where the entity lies.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

    Bounds WorldBounds() const override;
    void Draw(DrawList& list, Paint paint) override;

    float pixelsPerUnit = 100;

private:
    const std::vector<Surface>& Surfaces() const;
    Matrix4 PixelsToWorld() const;

    std::string _text;
    TextStyle _style;
    Vector2 _size;
    mutable std::optional<std::vector<Surface>> _surfaces;
};

} // namespace Velder
