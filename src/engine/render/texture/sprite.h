#pragma once

#include "engine/core/asset.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"
#include "engine/render/texture/texture.h"

namespace Velder {

struct Geometry;
struct Color;

/// A rectangle of a texture with a pivot, a scale and borders for slicing. "Icons/coin" is the drawing
/// `art/Icons/coin.svg`.
class Sprite final : public Asset {
public:
    Sprite(Ref<Texture> texture, const Rect& textureRect, const Vector2& pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100, const Vector4& border = {});
    /// The whole of a texture.
    explicit Sprite(const Ref<Texture>& texture);

    static const Ref<Sprite>& Placeholder();

    const Ref<Texture>& GetTexture() const { return _texture; }
    /// In pixels of the texture.
    const Rect& TextureRect() const { return _textureRect; }
    Vector2 PixelSize() const { return {_textureRect.width, _textureRect.height}; }
    /// From 0 to 1, y up.
    const Vector2& Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    /// Left, bottom, right, top, in pixels.
    const Vector4& Border() const { return _border; }

    /// In texture coordinates.
    Rect Uv() const;
    /// The part of `Uv` inside the borders.
    Rect InnerUv() const;
    /// The rectangle it covers around its pivot, in world units.
    Rect LocalRect() const;
    Bounds LocalBounds() const;

    /// Adds up to nine quads that fill `area`, with corners of `unitsPerPixel` times their pixel size, or smaller
    /// where the area has no room for them.
    void AddSliced(Geometry& geometry, const Rect& area, float unitsPerPixel, const Color& color,
                   bool fillCenter = true) const;

private:
    Ref<Texture> _texture;
    Rect _textureRect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    Vector4 _border;
};

} // namespace Velder
