#pragma once

#include "engine/ui/graphics/graphic.h"
#include "engine/ui/layout/layout_interfaces.h"

namespace Velder {

class Sprite;

/// Shows a sprite, sliced when it has borders; without one, a coloured box.
class Image : public Graphic, public ILayoutElement {
public:
    /// How `FillAmount` uncovers it. The radial ones start at the top.
    enum class FillMethod { None, LeftToRight, RightToLeft, BottomToTop, TopToBottom, Clockwise, Anticlockwise };
    /// `Contain` keeps the sprite's proportions inside the rectangle; `Cover` keeps them, fills it and crops.
    enum class Fit { Stretch, Contain, Cover };

    static void Describe(TypeBuilder<Image>& type);

    const Ref<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(const Ref<Sprite>& sprite);
    /// The sprite that shows: the override while there is one.
    const Ref<Sprite>& OverrideSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }
    void SetOverrideSprite(const Ref<Sprite>& sprite);

    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    /// From 0 to 1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    Fit GetFit() const { return _fit; }
    void SetFit(Fit fit);
    bool PreserveAspect() const { return _fit != Fit::Stretch; }
    void SetPreserveAspect(bool preserve) { SetFit(preserve ? Fit::Contain : Fit::Stretch); }
    /// Scales the borders of a sliced sprite.
    float BorderScale() const { return _borderScale; }
    void SetBorderScale(float scale);

    /// The sprite's size on a canvas, where 100 pixels per unit make one pixel one unit.
    Vector2 NativeSize() const;
    void SetNativeSize();

    float PreferredSize(int axis) const override;
    /// Where the sprite lies when fitted to `rect`, in the same space: beyond it on the cut sides when covering.
    Rect FittedArea(const Rect& rect) const;

protected:
    void OnPopulateMesh(Geometry& mesh) override;
    Ref<Texture> MainTexture() const override;
    bool ShowsFinestLevel() const override;

private:
    void LoadSprite(const Ref<Sprite>& sprite);
    bool IsSliced() const;

    Ref<Sprite> _sprite;
    Ref<Sprite> _overrideSprite;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1;
    Fit _fit = Fit::Stretch;
    float _borderScale = 1;
};

} // namespace Velder
