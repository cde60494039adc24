#include "engine/text/font/glyph_page.h"

#include "engine/render/device/gpu_texture.h"

#include <algorithm>

namespace Velder {

GlyphPage::GlyphPage() : Texture(kSide, kSide), _values(kSide * kSide) {}

std::optional<Rect> GlyphPage::Insert(const GreyMap& field) {
    const bool needsNewShelf = _shelfUsed + field.width > kSide;
    const int left = needsNewShelf ? 0 : _shelfUsed;
    const int bottom = needsNewShelf ? _shelfBottom + _shelfHeight : _shelfBottom;
    if (left + field.width > kSide || bottom + field.height > kSide) {
        return std::nullopt;
    }
    _shelfBottom = bottom;
    _shelfHeight = std::max(needsNewShelf ? 0 : _shelfHeight, field.height);
    _shelfUsed = left + field.width;
    for (int row = 0; row < field.height; ++row) {
        std::copy_n(&field.values[row * field.width], field.width, &_values[(bottom + row) * kSide + left]);
    }
    _firstChangedRow = _firstChangedRow.value_or(bottom);

    const auto toUv = [](int pixels) { return static_cast<float>(pixels) / kSide; };
    return Rect{toUv(left), toUv(bottom), toUv(field.width), toUv(field.height)};
}

void GlyphPage::Upload(GpuTexture& target) {
    target.AllocateGrey(kSide, kSide);
    target.StoreGreyRows(0, kSide, _values.data());
    _firstChangedRow.reset();
}

void GlyphPage::Refresh(GpuTexture& target) {
    if (_firstChangedRow) {
        const int firstRow = *_firstChangedRow;
        target.StoreGreyRows(firstRow, _shelfBottom + _shelfHeight - firstRow, &_values[firstRow * kSide]);
        _firstChangedRow.reset();
    }
}

} // namespace Velder
