/*
 * Lays a sprite, or a plain box without one, into the rectangle: the area is fitted to the
 * sprite's proportions, filled with a quad or a sliced mesh, then cropped and cut down to the fill
 * amount. The setters store a value and mark the mesh stale, and `OnPopulateMesh` reads those
 * values when the surfaces are next asked for. Size, texture and mesh take their sprite from
 * `OverrideSprite`, so they agree on the one that shows.
 */
#include "engine/ui/graphics/image.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/mesh_cutting.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>

namespace Velder {

namespace {

constexpr float ReferencePixelsPerUnit = 100;

// Heights count upwards, so uncovering from the top raises the lower edge: of a height of 100 at
// an amount of 0.3, `y` rises by 70 and the top 30 stay.
Geometry Uncover(const Geometry& mesh, Rect area, Image::FillMethod method, float amount) {
    using enum Image::FillMethod;
    if (method == Clockwise || method == Anticlockwise) {
        return MeshCutting::KeepWedge(mesh, area.Center(), amount, method == Clockwise);
    }
    if (method == LeftToRight || method == RightToLeft) {
        area.x += method == RightToLeft ? area.width * (1 - amount) : 0;
        area.width *= amount;
    } else {
        area.y += method == TopToBottom ? area.height * (1 - amount) : 0;
        area.height *= amount;
    }
    return MeshCutting::KeepInside(mesh, area);
}

} // namespace

void Image::Describe(TypeBuilder<Image>& type) {
    type.Property("sprite", &Image::GetSprite, &Image::LoadSprite);
    type.Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
    type.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    type.Property("fit", &Image::GetFit, &Image::SetFit);
    type.Property("borderScale", &Image::BorderScale, &Image::SetBorderScale);
}
VELDER_REGISTER(Image);

void Image::SetSprite(const Ref<Sprite>& sprite) {
    SetProperty(_sprite, sprite);
    SetVerticesDirty();
}

void Image::LoadSprite(const Ref<Sprite>& sprite) {
    // Set before the size is asked for, since `NativeSize` reads the stored sprite and not the
    // argument. An axis whose size was given keeps it.
    SetSprite(sprite);
    RectTransform& rect = *GetRectTransform();
    for (int axis = 0; axis < 2; ++axis) {
        if (sprite && !rect.HasGivenSize(axis)) {
            rect.SetSizeWithCurrentAnchors(axis, NativeSize()[axis]);
        }
    }
}

void Image::SetOverrideSprite(const Ref<Sprite>& sprite) {
    SetProperty(_overrideSprite, sprite);
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped, so that `Uncover` never makes a strip wider than the area or of negative size.
    _fillAmount = Maths::Clamp01(amount);
    SetVerticesDirty();
}

void Image::SetFit(Fit fit) {
    _fit = fit;
    SetVerticesDirty();
}

void Image::SetBorderScale(float scale) {
    _borderScale = scale;
    SetVerticesDirty();
}

// A sprite 200 pixels wide at 50 pixels per unit is 200 * (100 / 50) = 400 wide. Without a sprite
// the size is zero, which callers test before dividing by it.
Vector2 Image::NativeSize() const {
    const Ref<Sprite>& sprite = OverrideSprite();
    return sprite ? sprite->PixelSize() * (ReferencePixelsPerUnit / sprite->PixelsPerUnit()) : Vector2::Zero;
}

void Image::SetNativeSize() {
    if (OverrideSprite()) {
        const Ref<RectTransform> rect = GetRectTransform();
        // The anchors are brought together first, because the size delta is the size itself only
        // while they span nothing.
        rect->SetAnchorMax(rect->AnchorMin());
        rect->SetSizeDelta(NativeSize());
    }
}

// A sliced sprite asks only for room for its borders, as its middle may shrink to nothing: borders
// of 10 and 20 pixels at 100 pixels per unit and a border scale of 1 ask for 30.
float Image::PreferredSize(int axis) const {
    if (!IsSliced()) {
        return NativeSize()[axis];
    }
    const Sprite& sprite = *OverrideSprite();
    const float pixels = axis == 0 ? sprite.Border().x + sprite.Border().z : sprite.Border().y + sprite.Border().w;
    return pixels * _borderScale * ReferencePixelsPerUnit / sprite.PixelsPerUnit();
}

bool Image::IsSliced() const {
    return OverrideSprite() && _fit == Fit::Stretch && OverrideSprite()->Border() != Vector4();
}

Rect Image::FittedArea(const Rect& rect) const {
    const Vector2 native = NativeSize();
    if (_fit == Fit::Stretch || native.x <= 0 || native.y <= 0) {
        return rect;
    }
    // A sprite of 200 by 100 in a square of 100 gives the ratios 0.5 and 1: contained it becomes
    // 100 by 50, covering it stays 200 by 100. The braces make `minmax` return values, not
    // references to temporaries that would be gone by the next line.
    const auto [smaller, larger] = std::minmax({rect.width / native.x, rect.height / native.y});
    const Vector2 size = native * (_fit == Fit::Contain ? smaller : larger);
    // The pivot shares out the difference: covering by 100 too much with a pivot of 0.5 starts 50
    // before the rectangle, and a contained sprite leaves its spare room in the same proportion.
    const Vector2 min = rect.Min() + (rect.Size() - size) * GetRectTransform()->Pivot();
    return Rect::MinMax(min, min + size);
}

void Image::OnPopulateMesh(Geometry& mesh) {
    if (_fillMethod != FillMethod::None && _fillAmount <= 0) {
        return;
    }
    const Ref<Sprite>& sprite = OverrideSprite();
    const Rect rect = GetRectTransform()->GetRect();
    const Rect area = FittedArea(rect);
    if (IsSliced()) {
        sprite->AddSliced(mesh, area, _borderScale * ReferencePixelsPerUnit / sprite->PixelsPerUnit(), GetColor());
    } else {
        mesh.AddQuad(area, sprite ? sprite->Uv() : Rect{0, 0, 1, 1}, GetColor());
    }
    if (_fit == Fit::Cover) {
        mesh = MeshCutting::KeepInside(mesh, rect);
    }
    if (_fillMethod != FillMethod::None && _fillAmount < 1) {
        // The amount is counted over what can be seen, so the sides that covering crops away take
        // no part of it.
        mesh = Uncover(mesh, area.Intersection(rect), _fillMethod, _fillAmount);
    }
}

Ref<Texture> Image::MainTexture() const {
    return OverrideSprite() ? OverrideSprite()->GetTexture() : nullptr;
}

bool Image::ShowsFinestLevel() const {
    // A sliced image draws its corners at a scale of their own, and a filled one only part of its sprite.
    const Ref<Sprite>& sprite = OverrideSprite();
    if (!sprite || IsSliced() || _fillMethod != FillMethod::None) {
        return false;
    }
    // Under a pixel wide or high there is nothing worth waiting for, and the divisions below would
    // blow up.
    const Rect shown = RectTransformUtility::ScreenRect(*GetRectTransform());
    if (shown.width < 1 || shown.height < 1) {
        return false;
    }
    // Covering its rectangle, the sprite is shown at the larger of the two scales that fit each side; contained or
    // stretched, the smaller one decides the level.
    const Vector2 texels = sprite->PixelSize();
    const float acrossX = texels.x / shown.width;
    const float acrossY = texels.y / shown.height;
    const float texelsAPixel = _fit == Fit::Cover ? std::min(acrossX, acrossY) : std::max(acrossX, acrossY);
    // Squared, since the level is chosen by texels per pixel of area: 512 texels across 256 pixels
    // are 2 along a side and are passed as 4.
    return DrawList::FinestLevelFor(texelsAPixel * texelsAPixel) == 0;
}

} // namespace Velder
