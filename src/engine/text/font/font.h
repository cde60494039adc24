#pragma once

#include "engine/core/asset.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/reflection/type.h"

#include <memory>
#include <unordered_map>

namespace Velder {

class FontFace;
class GlyphPage;

/// Where a glyph's distance field lies.
struct GlyphImage {
    /// None for a character that shows nothing.
    Ref<GlyphPage> page;
    Rect uv;
    /// From the pen, in ems.
    Rect area;
};

/// A typeface at all sizes; its measures are in ems. Characters that it lacks come from its fallback. A font file that
/// is missing or damaged is logged once and then lacks everything; what no font has shows as a box.
class Font final : public Asset {
public:
    /// The size at which glyphs are stored, and how far around their edges distances are known.
    static constexpr int kPixelsPerEm = 64;
    static constexpr int kSpreadPixels = 14;

    static void Describe(TypeBuilder<Font>& type);
    /// The resource "Fonts/Default".
    static const Ref<Font>& Default();

    Font();
    ~Font() override;

    float Ascent();
    /// How far a line reaches below its baseline; positive.
    float Descent();
    float Advance(char32_t codePoint);
    float Kerning(char32_t left, char32_t right);
    const GlyphImage& Image(char32_t codePoint);

private:
    struct Glyph {
        /// None when no font has the character.
        const FontFace* face = nullptr;
        unsigned index = 0;
        float advance = 0;
        std::optional<GlyphImage> image;
    };

    const FontFace* Face();
    Glyph& Find(char32_t codePoint);
    Glyph LookUp(char32_t codePoint);

    /// Under an asset root.
    std::string _file;
    Ref<Font> _fallback;
    std::optional<std::unique_ptr<FontFace>> _face;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

} // namespace Velder
