/*
 * Packs glyph fields into rows, called shelves, of one square texture and brings them to the
 * device. Insert only picks a place and queues the field; Refresh later sends the queue from
 * _firstWaiting on, while Upload builds the whole page for a texture that has no pixels yet. Both
 * drop a field once it is stored.
 */
#include "engine/text/font/glyph_page.h"

#include "engine/render/device/gpu_texture.h"

#include <algorithm>

namespace Velder {

GlyphPage::GlyphPage() : Texture(kSide, kSide) {}

std::optional<Rect> GlyphPage::Insert(GreyMap field, Delegate<GreyMap()> remake) {
    // With 1000 of 1024 pixels used, a field 60 wide starts a new shelf above the tallest glyph of
    // this one. A refusal changes nothing, so a smaller glyph may still fit.
    const bool needsNewShelf = _shelfUsed + field.width > kSide;
    const int left = needsNewShelf ? 0 : _shelfUsed;
    const int bottom = needsNewShelf ? _shelfBottom + _shelfHeight : _shelfBottom;
    if (left + field.width > kSide || bottom + field.height > kSide) {
        return std::nullopt;
    }
    _shelfBottom = bottom;
    _shelfHeight = std::max(needsNewShelf ? 0 : _shelfHeight, field.height);
    _shelfUsed = left + field.width;

    const auto toUv = [](int pixels) { return static_cast<float>(pixels) / kSide; };
    const Rect uv{toUv(left), toUv(bottom), toUv(field.width), toUv(field.height)};
    _placed.push_back({left, bottom, field.width, field.height, std::move(remake), std::move(field)});
    return uv;
}

void GlyphPage::Upload(GpuTexture& target) {
    // A new texture's pixels are undefined until stored, and the blank between glyphs is sampled at their edges. The
    // whole page is put together for the moment of the upload.
    std::vector<std::uint8_t> values(static_cast<std::size_t>(kSide) * kSide);
    for (Placed& glyph : _placed) {
        // A field that the device already had is gone and is made again.
        const GreyMap field = glyph.waiting.values.empty() ? glyph.remake() : std::move(glyph.waiting);
        // The glyph's place and texture coordinates are fixed, so a field of another size is left
        // out.
        if (field.width != glyph.width || field.height != glyph.height) {
            continue;
        }
        for (int row = 0; row < field.height; ++row) {
            std::copy_n(&field.values[row * field.width], field.width,
                        &values[(glyph.bottom + row) * kSide + glyph.left]);
        }
        glyph.waiting = {};
    }
    target.AllocateGrey(kSide, kSide);
    target.StoreGrey(0, 0, kSide, kSide, values.data());
    _firstWaiting = _placed.size();
}

void GlyphPage::Refresh(GpuTexture& target) {
    for (; _firstWaiting < _placed.size(); ++_firstWaiting) {
        Placed& glyph = _placed[_firstWaiting];
        target.StoreGrey(glyph.left, glyph.bottom, glyph.width, glyph.height, glyph.waiting.values.data());
        glyph.waiting = {};
    }
}

} // namespace Velder
