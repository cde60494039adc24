#pragma once

#include "engine/text/font/distance_field.h"

#include <memory>
#include <string>

namespace Velder {

/// An open font file. Its measures are in ems; glyph 0 is the mark for a missing character.
class FontFace {
public:
    struct Shape {
        GreyMap coverage;
        /// The bottom left corner from the pen, in pixels.
        int left = 0;
        int bottom = 0;
    };

    /// None when the file is missing or damaged.
    static std::unique_ptr<FontFace> Open(const std::string& path, int pixelsPerEm);
    ~FontFace();

    unsigned GlyphFor(char32_t codePoint) const;
    float Advance(unsigned glyph) const;
    float Kerning(unsigned left, unsigned right) const;
    float CapitalHeight() const { return _capitalHeight; }
    Shape Rasterise(unsigned glyph) const;

private:
    struct Handles;

    explicit FontFace(std::unique_ptr<Handles> handles);
    float ToEms(long fontUnits) const;

    std::unique_ptr<Handles> _handles;
    float _capitalHeight = 0.7f;
};

} // namespace Velder
