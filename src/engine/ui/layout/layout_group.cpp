/*
 * Provides what concrete groups share: the list of children to arrange, the measured totals and
 * the arithmetic of alignment. The horizontal measuring pass fills the list, and the later passes
 * reuse it without collecting again. A subclass stores its totals through `SetLayoutInputForAxis`,
 * then positions children with `StartOffset` and `PlaceChild`.
 */
#include "engine/ui/layout/layout_group.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/layout/layout_element.h"

namespace Velder {

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Property("padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding);
    type.Property("childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
}
VELDER_REGISTER(LayoutGroup);

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is rebuilt from scratch, so children that were removed, hidden or set to be ignored
    // drop out.
    _rectChildren.clear();
    for (const Ref<Transform>& child : GetTransform()->Children()) {
        const Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
        // A disabled element can't exclude its child.
        const bool ignored = element && element->IsEnabled() && element->IgnoreLayout();
        // A child that shows when the group shows: the group may be laid out while hidden, as it will show.
        if (child.Is<RectTransform>() && child->Entity()->IsActiveSelf() && !ignored) {
            _rectChildren.push_back(child.As<RectTransform>());
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorAcross(_childAlignment) : AnchorDown(_childAlignment);
}

float LayoutGroup::StartOffset(int axis, float sizeWithoutPadding) const {
    // Negative when the block is too large, and then a centred block overhangs both sides. At size
    // 300 with padding 10 on each side, a block of 100 leaves 180 and starts at 10 + 90 = 100; a
    // block of 320 leaves -40 and starts at -10.
    const float surplus = GetRectTransform()->Size()[axis] - _padding.Total(axis) - sizeWithoutPadding;
    return _padding.Start(axis) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                        size);
}

} // namespace Velder
