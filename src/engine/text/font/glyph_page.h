#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/render/texture/texture.h"
#include "engine/text/font/distance_field.h"

namespace Velder {

/// A texture that fills, shelf by shelf, with the distance fields of the glyphs in use. Glyphs never move.
class GlyphPage final : public Texture {
public:
    static constexpr int kSide = 1024;

    GlyphPage();

    /// Returns the field's place in texture coordinates; none when there is no room for it.
    std::optional<Rect> Insert(const GreyMap& field);

private:
    void Upload(GpuTexture& target) override;
    void Refresh(GpuTexture& target) override;

    std::vector<std::uint8_t> _values;
    int _shelfBottom = 0;
    int _shelfHeight = 0;
    int _shelfUsed = 0;
    std::optional<int> _firstChangedRow;
};

} // namespace Velder
