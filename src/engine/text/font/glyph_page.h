#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/geometry.h"
#include "engine/render/texture/texture.h"
#include "engine/text/font/distance_field.h"

namespace Velder {

/// A texture that fills, shelf by shelf, with the distance fields of the glyphs in use. Glyphs never move.
///
/// The device holds the only copy of the page: a glyph's field is kept only until the device has it. A new device is
/// given every field made again, which is how fonts look glyphs up in any case.
class GlyphPage final : public Texture {
public:
    static constexpr int kSide = 1024;

    GlyphPage();

    /// Returns the field's place in texture coordinates; none when there is no room for it. `remake` makes the same
    /// field again for a new device; a glyph whose remaking is unset by then is no longer drawn, and stays blank.
    std::optional<Rect> Insert(GreyMap field, Delegate<GreyMap()> remake);

private:
    struct Placed {
        int left = 0;
        int bottom = 0;
        int width = 0;
        int height = 0;
        Delegate<GreyMap()> remake;
        /// The field until the device has it.
        GreyMap waiting;
    };

    void Upload(GpuTexture& target) override;
    void Refresh(GpuTexture& target) override;

    std::vector<Placed> _placed;
    /// The glyphs from this one on wait for the device.
    std::size_t _firstWaiting = 0;
    int _shelfBottom = 0;
    int _shelfHeight = 0;
    int _shelfUsed = 0;
};

} // namespace Velder
