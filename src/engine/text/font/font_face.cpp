/*
 * Reads glyphs and their measures from a font file through FreeType. Open sets up the library, the
 * face and the pair kerning, and returns a FontFace only if the file can be used; the measuring
 * methods then read unscaled font units and divide them by the face's units per em. The pixel size
 * chosen in Open matters only to Rasterise.
 */
#include "engine/text/font/font_face.h"

#include "engine/text/font/pair_kerning.h"

#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace Velder {

struct FontFace::Handles {
    // Closing the library closes its face too. This also runs when Open gives up half way;
    // FreeType answers a null library with an error.
    ~Handles() { FT_Done_FreeType(library); }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    /// Where the font positions its glyphs by table; fonts that carry only the older kerning table go without.
    std::optional<PairKerning> pairs;
    /// Each pair's kerning once looked up, since a layout asks for every pair of its text.
    std::unordered_map<std::uint64_t, float> kerning;
};

namespace {

std::vector<std::uint8_t> GlyphPositioningTable(FT_Face face) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) != 0 || length == 0) {
        return {};
    }
    std::vector<std::uint8_t> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, table.data(), &length) != 0) {
        return {};
    }
    return table;
}

} // namespace

FontFace::FontFace(std::unique_ptr<Handles> handles) : _handles(std::move(handles)) {
    // GlyphFor and ToEms read _handles, so it has to be in place by now. A top of 1434 units at
    // 2048 to the em gives 0.70; a font without an H keeps the default.
    if (const unsigned capital = GlyphFor('H');
        capital != 0 && FT_Load_Glyph(_handles->face, capital, FT_LOAD_NO_SCALE) == 0) {
        _capitalHeight = ToEms(_handles->face->glyph->metrics.horiBearingY);
    }
}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int pixelsPerEm) {
    auto handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0 ||
        FT_New_Face(handles->library, path.c_str(), 0, &handles->face) != 0 || !FT_IS_SCALABLE(handles->face) ||
        FT_Set_Pixel_Sizes(handles->face, 0, pixelsPerEm) != 0) {
        return nullptr;
    }
    handles->pairs = PairKerning::Read(GlyphPositioningTable(handles->face));
    return std::unique_ptr<FontFace>(new FontFace(std::move(handles)));
}

float FontFace::ToEms(long fontUnits) const {
    return static_cast<float>(fontUnits) / _handles->face->units_per_EM;
}

unsigned FontFace::GlyphFor(char32_t codePoint) const {
    return FT_Get_Char_Index(_handles->face, codePoint);
}

float FontFace::Advance(unsigned glyph) const {
    FT_Fixed advance = 0;
    FT_Get_Advance(_handles->face, glyph, FT_LOAD_NO_SCALE, &advance);
    return ToEms(advance);
}

float FontFace::Kerning(unsigned left, unsigned right) const {
    if (_handles->pairs) {
        // Left takes the upper 32 bits and right the lower, as kerning depends on the order of the
        // pair.
        const auto [known, added] = _handles->kerning.try_emplace(std::uint64_t{left} << 32 | right);
        if (added) {
            known->second = ToEms(_handles->pairs->Between(left, right));
        }
        return known->second;
    }
    FT_Vector kerning{};
    FT_Get_Kerning(_handles->face, left, right, FT_KERNING_UNSCALED, &kerning);
    return ToEms(kerning.x);
}

FontFace::Shape FontFace::Rasterise(unsigned glyph) const {
    // Hinting would bend the outline to the pixel grid of this one size, while the stored glyph
    // serves all sizes.
    if (FT_Load_Glyph(_handles->face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    const FT_GlyphSlotRec& slot = *_handles->face->glyph;
    Shape shape;
    shape.coverage.width = static_cast<int>(slot.bitmap.width);
    shape.coverage.height = static_cast<int>(slot.bitmap.rows);
    shape.left = slot.bitmap_left;
    // bitmap_top counts up from the baseline to the top row: a top of 30 with 44 rows gives a
    // bottom of -14.
    shape.bottom = slot.bitmap_top - shape.coverage.height;
    // FreeType's first row is the top one, GreyMap's the bottom one. Rows are pitch bytes apart,
    // which can be more than the width.
    for (int row = shape.coverage.height - 1; row >= 0; --row) {
        const unsigned char* first = slot.bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot.bitmap.pitch;
        shape.coverage.values.insert(shape.coverage.values.end(), first, first + shape.coverage.width);
    }
    return shape;
}

} // namespace Velder
