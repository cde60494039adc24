/*
 * Measures characters in ems and makes their images on demand, remembering what it finds for each
 * character. Advance, Kerning and Image go through Find, which fills the font's glyph table from
 * LookUp; LookUp walks the fallback chain to the first face that has the character. For an image,
 * the face's coverage becomes a distance field that Store puts on the current page, opening
 * another page when that one is full.
 */
#include "engine/text/font/font.h"

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/text/font/font_face.h"
#include "engine/text/font/glyph_page.h"

namespace Velder {
namespace {

// Lines are equally high in all fonts, with their capitals in the middle, so one font can stand in for another.
constexpr float kLineHeight = 1.2f;
constexpr float kUsualCapitalHeight = 0.7f;
constexpr float kMissingAdvance = 0.6f;
constexpr int kSpacesInATab = 4;
constexpr int kLongestFallbackChain = 8;

// These get no advance and an empty image from LookUp. The tab counts among them, so Advance must
// deal with it before it calls Find.
bool IsInvisible(char32_t codePoint) {
    return codePoint < ' ' || (codePoint >= 0x200B && codePoint <= 0x200F) || codePoint == 0xFE0F ||
           codePoint == 0xFEFF;
}

FontFace::Shape MissingCharacterBox() {
    constexpr int kWidth = Font::kPixelsPerEm / 2;
    constexpr int kHeight = Font::kPixelsPerEm * 2 / 3;
    constexpr int kStroke = 4;
    // With 64 pixels to the em the box is 32 wide and 42 high and starts 4 right of the pen; it
    // ends at 36, within the missing advance of 0.6 * 64 = 38.4.
    FontFace::Shape box{{kWidth, kHeight, {}}, kStroke, 0};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool hollow = x >= kStroke && x < kWidth - kStroke && y >= kStroke && y < kHeight - kStroke;
            box.coverage.values.push_back(hollow ? 0 : 255);
        }
    }
    return box;
}

/// What a glyph of the face covers; a box where no font has the character.
FontFace::Shape ShapeOf(const FontFace* face, unsigned index) {
    return face ? face->Rasterise(index) : MissingCharacterBox();
}

/// All fonts share the pages, so that texts in different fonts can share a draw call.
GlyphImage Store(const FontFace::Shape& shape, Delegate<GreyMap()> remake) {
    if (shape.coverage.values.empty()) {
        return {};
    }
    static Ref<GlyphPage> page = Make<GlyphPage>();
    GreyMap field = MakeDistanceField(shape.coverage, Font::kSpreadPixels);
    const auto toEms = [](int pixels) { return static_cast<float>(pixels) / Font::kPixelsPerEm; };
    // The field's corner lies a spread further out than the shape's. For the box, left is (4 - 14)
    // / 64 = -0.156 and the width (32 + 28) / 64 = 0.9375.
    const Rect area{toEms(shape.left - Font::kSpreadPixels), toEms(shape.bottom - Font::kSpreadPixels),
                    toEms(field.width), toEms(field.height)};
    // Passes a copy, since a full page refuses the field and the new page then needs it.
    std::optional<Rect> uv = page->Insert(field, remake);
    if (!uv) {
        page = Make<GlyphPage>();
        uv = page->Insert(std::move(field), std::move(remake));
    }
    if (!uv) {
        return {};
    }
    return {page, *uv, area};
}

} // namespace

void Font::Describe(TypeBuilder<Font>& type) {
    type.Field("file", &Font::_file);
    type.Field("fallback", &Font::_fallback);
}
VELDER_REGISTER(Font);

const Ref<Font>& Font::Default() {
    static const Ref<Font> font = [] {
        const Ref<Font> loaded = Resources::Load<Font>("Fonts/Default");
        return loaded ? loaded : Make<Font>();
    }();
    return font;
}

Font::Font() = default;
Font::~Font() = default;

const FontFace* Font::Face() {
    // The outer optional tells whether opening was tried, the inner pointer whether it worked, so
    // a bad file is opened and logged once.
    if (!_face) {
        _face = FontFace::Open(Application::FindAsset(_file), kPixelsPerEm);
        if (!*_face) {
            Debug::LogError("The font \"" + _file + "\" is missing or damaged");
        }
    }
    return _face->get();
}

float Font::Ascent() {
    const FontFace* face = Face();
    // With capitals of 0.7 this is 0.95, which leaves 0.25 above them and, by Descent, 0.25 below
    // the baseline.
    return (kLineHeight + (face ? face->CapitalHeight() : kUsualCapitalHeight)) / 2;
}

float Font::Descent() {
    return kLineHeight - Ascent();
}

float Font::Advance(char32_t codePoint) {
    return codePoint == '\t' ? kSpacesInATab * Advance(' ') : Find(codePoint).advance;
}

float Font::Kerning(char32_t left, char32_t right) {
    // Stays valid if the next Find adds an entry, because an unordered_map does not move its
    // elements.
    const Glyph& first = Find(left);
    const Glyph& second = Find(right);
    return first.face && first.face == second.face ? first.face->Kerning(first.index, second.index) : 0;
}

const GlyphImage& Font::Image(char32_t codePoint) {
    Glyph& glyph = Find(codePoint);
    if (!glyph.image) {
        // The page's copy goes once the device has it; a new device is given the glyph made again.
        glyph.image = Store(ShapeOf(glyph.face, glyph.index),
                            {this, [this, codePoint] {
                                 const Glyph& found = Find(codePoint);
                                 return MakeDistanceField(ShapeOf(found.face, found.index).coverage, kSpreadPixels);
                             }});
    }
    return *glyph.image;
}

Font::Glyph& Font::Find(char32_t codePoint) {
    const auto known = _glyphs.find(codePoint);
    return known != _glyphs.end() ? known->second : _glyphs[codePoint] = LookUp(codePoint);
}

Font::Glyph Font::LookUp(char32_t codePoint) {
    if (IsInvisible(codePoint)) {
        return {.image = GlyphImage{}};
    }
    Font* font = this;
    // Index 0 means that a face lacks the character. The limit also ends a chain that leads back
    // to itself.
    for (int tried = 0; font && tried < kLongestFallbackChain; ++tried, font = font->_fallback.Get()) {
        const FontFace* face = font->Face();
        if (const unsigned index = face ? face->GlyphFor(codePoint) : 0) {
            return {face, index, face->Advance(index)};
        }
    }
    // The image stays unset, so that Image makes the box when first asked.
    return {.advance = kMissingAdvance};
}

} // namespace Velder
