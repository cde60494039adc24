/*
 * Turns a rectangle of a texture into texture coordinates, a rectangle in world units and
 * nine-slice quads. The pixel rectangle, pivot, scale and borders are fixed at construction, and
 * the other results are worked out from them at each call. Slicing cuts the target area and the
 * texture coordinates in the same way, then pairs the cuts by index.
 */
#include "engine/render/texture/sprite.h"

#include "engine/render/geometry/geometry.h"

#include <array>
#include <cmath>

namespace Velder {
namespace {

/// The four lines that cut a span into two borders and a middle.
std::array<float, 4> Cuts(float start, float length, float firstBorder, float lastBorder) {
    // Borders that do not fit shrink in proportion until they meet: a length of 30 with borders of
    // 20 and 40 gives a squeeze of 0.5 and, from 0, the cuts 0, 10, 10, 30. With no borders the
    // division is never reached, even at length 0.
    const float borders = firstBorder + lastBorder;
    const float squeeze = borders > std::abs(length) ? std::abs(length) / borders : 1;
    // The step takes the sign of the length, so a mirrored span is cut backwards: from 0, a length
    // of -100 with borders of 10 and 20 gives 0, -10, -80, -100.
    const float step = std::copysign(squeeze, length);
    return {start, start + firstBorder * step, start + length - lastBorder * step, start + length};
}

} // namespace

Sprite::Sprite(Ref<Texture> texture, const Rect& textureRect, const Vector2& pivot, float pixelsPerUnit,
               const Vector4& border)
    : _texture(std::move(texture)),
      _textureRect(textureRect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit),
      _border(border) {}

Sprite::Sprite(const Ref<Texture>& texture) : Sprite(texture, {0, 0, texture->Size().x, texture->Size().y}) {}

const Ref<Sprite>& Sprite::Placeholder() {
    static const Ref<Sprite> placeholder = Make<Sprite>(Texture::Placeholder());
    return placeholder;
}

Rect Sprite::Uv() const {
    const Vector2 size = _texture->Size();
    return {_textureRect.x / size.x, _textureRect.y / size.y, _textureRect.width / size.x,
            _textureRect.height / size.y};
}

Rect Sprite::InnerUv() const {
    const Vector2 size = _texture->Size();
    return {(_textureRect.x + _border.x) / size.x, (_textureRect.y + _border.y) / size.y,
            (_textureRect.width - _border.x - _border.z) / size.x,
            (_textureRect.height - _border.y - _border.w) / size.y};
}

// Shifts the rectangle so that the pivot lies at the origin: 200 by 100 pixels at 100 per unit,
// with a centred pivot, gives x -1, y -0.5, width 2 and height 1.
Rect Sprite::LocalRect() const {
    const Vector2 size = PixelSize() / _pixelsPerUnit;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Bounds Sprite::LocalBounds() const {
    const Rect area = LocalRect();
    return {{area.x + area.width / 2, area.y + area.height / 2, 0}, {area.width, area.height, 0}};
}

void Sprite::AddSliced(Geometry& geometry, const Rect& area, float unitsPerPixel, const Color& color,
                       bool fillCenter) const {
    const Rect uv = Uv();
    const Vector2 size = _texture->Size();
    const auto xs = Cuts(area.x, area.width, _border.x * unitsPerPixel, _border.z * unitsPerPixel);
    const auto ys = Cuts(area.y, area.height, _border.y * unitsPerPixel, _border.w * unitsPerPixel);
    // The texture is cut by the unscaled borders, so corners squeezed in the area still show their
    // whole border of the picture.
    const auto us = Cuts(uv.x, uv.width, _border.x / size.x, _border.z / size.x);
    const auto vs = Cuts(uv.y, uv.height, _border.y / size.y, _border.w / size.y);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool isCenter = row == 1 && column == 1;
            // A border of 0 makes two neighbouring cuts equal, and its row or column of empty
            // quads is left out.
            if (xs[column] == xs[column + 1] || ys[row] == ys[row + 1] || (isCenter && !fillCenter)) {
                continue;
            }
            // Neighbours take their shared edge from the same numbers, or a hairline could open between them.
            const auto corner = [&](int x, int y) { return Vertex{{xs[x], ys[y], 0}, color, {us[x], vs[y]}, {}}; };
            geometry.AddQuad(corner(column, row), corner(column, row + 1), corner(column + 1, row + 1),
                             corner(column + 1, row));
        }
    }
}

} // namespace Velder
