/*
 * Sizes and places children in a row or column, one axis at a time. Measuring adds the children's
 * requests along the stacking axis and takes the largest across it, and arranging then turns the
 * rectangle's actual size into cells. Arranging reads the totals and the child list that measuring
 * left behind, so an axis has to be measured first, the horizontal one before the vertical.
 */
#include "engine/ui/layout/box_layout_group.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/layout/layout_utility.h"

#include <algorithm>

namespace Velder {

void BoxLayoutGroup::Describe(TypeBuilder<BoxLayoutGroup>& type) {
    using Self = BoxLayoutGroup;
    type.Property("spacing", &Self::Spacing, &Self::SetSpacing);
    type.Property("childControlWidth", &Self::ChildControlWidth, &Self::SetChildControlWidth);
    type.Property("childControlHeight", &Self::ChildControlHeight, &Self::SetChildControlHeight);
    type.Property("childForceExpandWidth", &Self::ChildForceExpandWidth, &Self::SetChildForceExpandWidth);
    type.Property("childForceExpandHeight", &Self::ChildForceExpandHeight, &Self::SetChildForceExpandHeight);
}
VELDER_REGISTER(BoxLayoutGroup);
VELDER_REGISTER(HorizontalLayoutGroup);
VELDER_REGISTER(VerticalLayoutGroup);

void BoxLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    Measure(0);
}

BoxLayoutGroup::Request BoxLayoutGroup::RequestOf(const RectTransform& child, int axis) const {
    // A child that the group doesn't control asks for its present size as both minimum and
    // preferred, so its cell can't shrink below it.
    Request request{child.Size()[axis], child.Size()[axis], 0};
    if (_controls[axis]) {
        request = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
                   LayoutUtility::GetFlexibleSize(child, axis)};
    }
    if (_expands[axis]) {
        // Raises a share of 0 to 1 but leaves a child that asks for 3 at 3.
        request.flexible = std::max(request.flexible, 1.f);
    }
    return request;
}

void BoxLayoutGroup::Measure(int axis) {
    const bool stacks = axis == _stackingAxis;
    const auto combine = [stacks](float total, float next) { return stacks ? total + next : std::max(total, next); };
    Request total;
    for (const Ref<RectTransform>& child : RectChildren()) {
        const Request request = RequestOf(*child, axis);
        total = {combine(total.min, request.min), combine(total.preferred, request.preferred),
                 combine(total.flexible, request.flexible)};
    }
    float gaps = Padding().Total(axis);
    // The size is unsigned, so subtracting 1 from an empty list would wrap to a huge gap. Three
    // children 10 apart add 20.
    if (stacks && !RectChildren().empty()) {
        gaps += _spacing * static_cast<float>(RectChildren().size() - 1);
    }
    SetLayoutInputForAxis(total.min + gaps, total.preferred + gaps, total.flexible, axis);
}

void BoxLayoutGroup::Arrange(int axis) {
    axis == _stackingAxis ? Stack(axis) : AlignAcross(axis);
}

void BoxLayoutGroup::Stack(int axis) {
    const float size = GetRectTransform()->Size()[axis];
    // Both totals include padding and gaps, as `size` does. Two controlled children of minimum 50
    // and preferred 100, 10 apart without padding, total 110 and 210; a size of 160 is halfway, so
    // both cells become 75.
    const float towardsPreferred = Maths::InverseLerp(MinSize(axis), PreferredSize(axis), size);
    const float surplus = size - PreferredSize(axis);
    // Room beyond the preferred total is divided by shares. At 310 in the same example, with a
    // share of 1 each, 100 is left over and both cells grow to 150. The check on the total share
    // also avoids dividing by zero.
    const float surplusPerShare = surplus > 0 && FlexibleSize(axis) > 0 ? surplus / FlexibleSize(axis) : 0;
    const float used =
        Maths::Lerp(MinSize(axis), PreferredSize(axis), towardsPreferred) + surplusPerShare * FlexibleSize(axis);

    // `StartOffset` adds the padding itself, so it is taken out of `used` here.
    float position = StartOffset(axis, used - Padding().Total(axis));
    for (const Ref<RectTransform>& child : RectChildren()) {
        const Request request = RequestOf(*child, axis);
        const float cell =
            Maths::Lerp(request.min, request.preferred, towardsPreferred) + request.flexible * surplusPerShare;
        PlaceInCell(*child, axis, position, cell);
        position += cell + _spacing;
    }
}

void BoxLayoutGroup::AlignAcross(int axis) {
    const float inner = GetRectTransform()->Size()[axis] - Padding().Total(axis);
    for (const Ref<RectTransform>& child : RectChildren()) {
        const Request request = RequestOf(*child, axis);
        // A flexible child fills the inner room and another stops at its preferred size, but the
        // minimum wins over both: with 200 inside, a minimum of 250 gives a cell of 250 that
        // overhangs.
        const float cell = std::max(request.min, request.flexible > 0 ? inner : std::min(inner, request.preferred));
        PlaceInCell(*child, axis, StartOffset(axis, cell), cell);
    }
}

void BoxLayoutGroup::PlaceInCell(RectTransform& child, int axis, float position, float cellSize) {
    const float size = _controls[axis] ? cellSize : child.Size()[axis];
    // A child narrower than its cell is aligned inside it: 100 in a cell of 150, centred, moves in
    // by 25.
    PlaceChild(child, axis, position + (cellSize - size) * AlignmentOnAxis(axis), size);
}

} // namespace Velder
