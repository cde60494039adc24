#pragma once

#include "engine/text/text_anchor.h"
#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

/// The base of components that arrange their entity's active children. Axis 0 is horizontal, and positions count from
/// the left or the top edge.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { SetProperty(_padding, padding); }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { SetProperty(_childAlignment, alignment); }

    /// Collects `RectChildren`; an override calls it first.
    void CalculateLayoutInputHorizontal() override;
    float MinSize(int axis) const override { return _totalMin[axis]; }
    float PreferredSize(int axis) const override { return _totalPreferred[axis]; }
    float FlexibleSize(int axis) const override { return _totalFlexible[axis]; }

    void OnRectTransformDimensionsChange() override { SetLayoutDirty(); }

protected:
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }
    void OnTransformChildrenChanged() override { SetLayoutDirty(); }

    const std::vector<Ref<RectTransform>>& RectChildren() const { return _rectChildren; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// 0, 0.5 or 1.
    float AlignmentOnAxis(int axis) const;
    /// Where a block of that size starts when it is aligned inside the padding.
    float StartOffset(int axis, float sizeWithoutPadding) const;
    void PlaceChild(RectTransform& child, int axis, float position, float size);

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::MiddleCenter;
    std::vector<Ref<RectTransform>> _rectChildren;
    Vector2 _totalMin;
    Vector2 _totalPreferred;
    Vector2 _totalFlexible;
};

} // namespace Velder
