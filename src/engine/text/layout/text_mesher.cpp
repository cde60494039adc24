/*
 * Sorts the quads of placed characters into four layers, which Finish joins in drawing order and
 * empties. A letter goes through AddLetter, which settles colour and growth and calls AddGlyph up
 * to three times, for shadow, outline and face; an inline picture goes through AddPicture, which
 * gives it neither shadow nor outline. Glyph measures stay in ems until the character's size times
 * the mesher's scale turns them into box units. Within a layer, quads with the same texture share
 * one surface.
 */
#include "engine/text/layout/text_mesher.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/sprite.h"
#include "engine/text/font/font.h"
#include "engine/text/font/glyph_page.h"

#include <algorithm>

namespace Velder {
namespace {

constexpr float kItalicSlant = 0.2f;
// In ems. An inline picture is centred on the capitals.
constexpr float kInlineHeight = 1.15f;
// Follows from the height: -0.22 + 1.15 / 2 puts the picture's centre 0.355 em above the baseline,
// so a new height needs a new bottom.
constexpr float kInlineBottom = -0.22f;
constexpr float kInlineMargin = 0.05f;

const Ref<Material>& TextMaterial() {
    static const Ref<Material> material = Make<Material>("Text/Default");
    return material;
}

// Looks for the texture alone, so a layer has to keep to one material. The reference holds only
// until the layer gains another surface.
Geometry& GeometryFor(std::vector<Surface>& layer, const Ref<Material>& material, const Ref<Texture>& texture) {
    const auto found = std::ranges::find(layer, texture, &Surface::texture);
    return (found != layer.end() ? *found : layer.emplace_back(Surface{{}, material, texture})).geometry;
}

Color Faded(const Color& color, float alpha) {
    return {color.r, color.g, color.b, color.a * alpha};
}

} // namespace

TextMesher::TextMesher(const TextStyle& style, float scale) : _style(style), _scale(scale) {}

Ref<Sprite> TextMesher::InlineSprite(const TextStyle& style, int index) {
    const std::string path = style.spriteSheet + "/" + std::to_string(index);
    if (Ref<Sprite> sprite = Resources::Load<Sprite>(path)) {
        return sprite;
    }
    Debug::LogErrorOnce("A text asks for the missing picture \"" + path + "\"");
    return Sprite::Placeholder();
}

// A square picture takes 1.15 + 2 * 0.05 = 1.25 ems. The sprite's height divides here and must not
// be zero.
float TextMesher::InlineAdvance(const Sprite& sprite) {
    return kInlineHeight * sprite.PixelSize().x / sprite.PixelSize().y + 2 * kInlineMargin;
}

void TextMesher::Add(const StyledCharacter& character, const Vector2& pen) {
    // A quad only keeps room free.
    if (character.kind == StyledCharacter::Kind::Letter) {
        AddLetter(character, pen);
    } else if (character.kind == StyledCharacter::Kind::Sprite) {
        AddPicture(character, pen);
    }
}

void TextMesher::AddLetter(const StyledCharacter& character, const Vector2& pen) {
    const Color color = character.color ? Faded(*character.color, _style.color.a) : _style.color;
    if (color.a <= 0 || character.size <= 0) {
        return;
    }
    const float thickening = character.bold ? kBoldThickening : 0;
    // The outline's width is divided by the size before fitting, so it shrinks with the scale: 3
    // at size 30 is 0.1 em, and 0.12 with a bold letter's 0.02.
    const float outlined = thickening + std::max(_style.outlineWidth, 0.0f) / character.size;
    // A bold letter grows to the left too; moved right by as much, its left edge stays where a
    // plain one's would be.
    const Vector2 origin{pen.x + thickening * character.size * _scale, pen.y};
    if (_style.shadowOffset != Vector2{}) {
        // The shadow has the outline's growth, as it falls from the outlined letter.
        AddGlyph(_shadows, character, origin + _style.shadowOffset * _scale, outlined,
                 Faded(_style.shadowColor, color.a));
    }
    if (_style.outlineWidth > 0) {
        AddGlyph(_outlines, character, origin, outlined, Faded(_style.outlineColor, color.a));
    }
    AddGlyph(_letters, character, origin, thickening, color);
}

void TextMesher::AddGlyph(std::vector<Surface>& layer, const StyledCharacter& character, const Vector2& pen,
                          float growth, const Color& color) const {
    const GlyphImage& glyph = _style.font->Image(character.codePoint);
    if (!glyph.page) {
        return;
    }
    constexpr float kSpread = static_cast<float>(Font::kSpreadPixels) / Font::kPixelsPerEm;
    constexpr float kLargestGrowth = 1.0f / 6;
    constexpr float kRoomForSmoothing = 0.07f;
    growth = std::min(growth, kLargestGrowth);
    // The field is 0.5 at the letter's own edge and reaches 0 at kSpread outside it, so a growing
    // letter lowers the threshold. The second number is the field's slope across the page's uv.
    const Vector2 edge{0.5f - growth / (2 * kSpread), GlyphPage::kSide / (2.0f * Font::kSpreadPixels)};
    // The part of the field's margin that the letter does not reach is not worth drawing.
    const float inset = std::max(kSpread - growth - kRoomForSmoothing, 0.0f);
    const float uvPerEm = static_cast<float>(Font::kPixelsPerEm) / GlyphPage::kSide;
    const float size = character.size * _scale;

    const auto corner = [&](float x, float y) {
        // The slant is measured from the baseline: a point 0.7 em up moves 0.14 em right, one
        // below the baseline moves left.
        const float up = glyph.area.y + y;
        const float across = glyph.area.x + x + (character.italic ? up * kItalicSlant : 0);
        return Vertex{{pen.x + across * size, pen.y + up * size, 0},
                      color,
                      {glyph.uv.x + x * uvPerEm, glyph.uv.y + y * uvPerEm},
                      edge};
    };
    const float right = glyph.area.width - inset;
    const float top = glyph.area.height - inset;
    GeometryFor(layer, TextMaterial(), glyph.page)
        .AddQuad(corner(inset, inset), corner(inset, top), corner(right, top), corner(right, inset));
}

void TextMesher::AddPicture(const StyledCharacter& character, const Vector2& pen) {
    const Ref<Sprite> sprite = InlineSprite(_style, character.spriteIndex);
    const float size = character.size * _scale;
    const float alpha = _style.color.a * (character.color ? character.color->a : 1);
    const Rect area{pen.x + kInlineMargin * size, pen.y + kInlineBottom * size,
                    (InlineAdvance(*sprite) - 2 * kInlineMargin) * size, kInlineHeight * size};
    // White keeps the picture's own colours; of the text's colour only the alpha counts.
    GeometryFor(_pictures, {}, sprite->GetTexture()).AddQuad(area, sprite->Uv(), {1, 1, 1, alpha});
}

std::vector<Surface> TextMesher::Finish() {
    std::vector<Surface> surfaces;
    for (std::vector<Surface>* layer : {&_shadows, &_outlines, &_letters, &_pictures}) {
        std::ranges::move(*layer, std::back_inserter(surfaces));
        layer->clear();
    }
    return surfaces;
}

} // namespace Velder
