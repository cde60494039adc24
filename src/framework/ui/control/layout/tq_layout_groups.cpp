/*
 * Lays children out in a row or a column, starting from either end. For each axis the work has two
 * phases: CalcAlongAxis adds up the minimum, preferred and flexible sizes, and
 * SetChildrenAlongAxis later shares out the real size by those totals. The totals must be current
 * when children are placed. Both phases read a child through GetChildSizes, so that they agree on
 * what it asks for.
 */
#include "framework/ui/control/layout/tq_layout_groups.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/layout/layout_utility.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

/// Below the minimum gives the minimum, above the maximum the maximum, even when the two cross.
float Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

} // namespace

void TQHorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<TQHorizontalOrVerticalLayoutGroup>& type) {
    using Self = TQHorizontalOrVerticalLayoutGroup;
    type.Property("spacing", &Self::spacing, &Self::set_spacing);
    type.Property("childForceExpandWidth", &Self::childForceExpandWidth, &Self::set_childForceExpandWidth);
    type.Property("childForceExpandHeight", &Self::childForceExpandHeight, &Self::set_childForceExpandHeight);
    type.Property("childControlWidth", &Self::childControlWidth, &Self::set_childControlWidth);
    type.Property("childControlHeight", &Self::childControlHeight, &Self::set_childControlHeight);
}
VELDER_REGISTER(TQHorizontalOrVerticalLayoutGroup);

void TQHorizontalLayoutGroup::Describe(TypeBuilder<TQHorizontalLayoutGroup>& type) {
    type.Property("direction", &TQHorizontalLayoutGroup::direction, &TQHorizontalLayoutGroup::set_direction);
}
VELDER_REGISTER(TQHorizontalLayoutGroup);

void TQVerticalLayoutGroup::Describe(TypeBuilder<TQVerticalLayoutGroup>& type) {
    type.Property("direction", &TQVerticalLayoutGroup::direction, &TQVerticalLayoutGroup::set_direction);
}
VELDER_REGISTER(TQVerticalLayoutGroup);

void TQHorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Widths add up along a row.
    CalcAlongAxis(0, false);
}

void TQVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Across a column the widest child decides.
    CalcAlongAxis(0, true);
}

TQHorizontalOrVerticalLayoutGroup::ChildSizes
TQHorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                 bool childForceExpand) const {
    ChildSizes sizes;
    if (controlSize) {
        sizes = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
                 LayoutUtility::GetFlexibleSize(child, axis)};
    } else {
        // A child whose size is not controlled reports its present size as both minimum and
        // preferred, so interpolating between the two cannot change it.
        sizes.min = sizes.preferred = child.SizeDelta()[axis];
    }
    if (childForceExpand) {
        // Forced expansion gives a child a weight of at least 1 in sharing spare space; a larger
        // weight of its own is kept.
        sizes.flexible = std::max(sizes.flexible, 1.f);
    }
    return sizes;
}

void TQHorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = Padding().Total(axis);
    const bool controlSize = ControlsSize(axis);
    const bool forceExpand = ForcesExpand(axis);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0;
    // True for the height of a row and the width of a column, where children lie side by side and
    // the largest counts instead of the sum. With padding 10, spacing 5 and children of 50 and 30,
    // the total is 95 along the group and 60 across it.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (const Ref<RectTransform>& child : RectChildren()) {
        const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        if (alongOtherAxis) {
            totalMin = std::max(sizes.min + padding, totalMin);
            totalPreferred = std::max(sizes.preferred + padding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        } else {
            totalMin += sizes.min + m_Spacing;
            totalPreferred += sizes.preferred + m_Spacing;
            totalFlexible += sizes.flexible;
        }
    }
    // Each child added a spacing, but there is one gap fewer than children. An empty group added
    // none and must keep just its padding.
    if (!alongOtherAxis && !RectChildren().empty()) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // The preferred total may not fall below the minimum, which the interpolation during placement
    // relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// The alignment value counts cells in rows of three, so 5 is row 1, column 2, which gives 1
// horizontally and 0.5 vertically. With direction 1 horizontal offsets run from the right edge, so
// the column is mirrored: the rightmost becomes 0.
float TQHorizontalOrVerticalLayoutGroup::GetAlignmentOnAxis(int axis, int direction) const {
    const int cell = static_cast<int>(ChildAlignment());
    int column = cell % 3;
    if (direction == 1) {
        column = 2 - column;
    }
    return static_cast<float>(axis == 0 ? column : cell / 3) * 0.5f;
}

float TQHorizontalOrVerticalLayoutGroup::StartPadding(int axis, int direction) const {
    if (axis == 0) {
        return direction == 0 ? Padding().left : Padding().right;
    }
    return direction == 0 ? Padding().top : Padding().bottom;
}

float TQHorizontalOrVerticalLayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding,
                                                        int direction) const {
    const float requiredSpace = requiredSpaceWithoutPadding + Padding().Total(axis);
    const float availableSpace = GetRectTransform()->Size()[axis];
    // With a size of 200, padding of 10 on both sides and 100 required, 80 is left over; centred
    // content starts at 10 + 40 = 50. When the content does not fit, the remainder is negative and
    // moves it back past the padding, unless the alignment is 0.
    return StartPadding(axis, direction) + (availableSpace - requiredSpace) * GetAlignmentOnAxis(axis, direction);
}

void TQHorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos,
                                                          int direction) const {
    SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis], direction);
}

void TQHorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                                          int direction) const {
    using Edge = RectTransform::Edge;
    // The position is an inset from the edge where the layout starts, so callers count upwards in
    // either direction.
    const Edge edge =
        axis == 0 ? (direction == 0 ? Edge::Left : Edge::Right) : (direction == 0 ? Edge::Top : Edge::Bottom);
    child.SetInsetAndSizeFromParentEdge(edge, pos, size);
}

void TQHorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical, int direction) {
    const float size = GetRectTransform()->Size()[axis];
    const bool controlSize = ControlsSize(axis);
    const bool forceExpand = ForcesExpand(axis);
    const float alignment = GetAlignmentOnAxis(axis, direction);
    const float padding = Padding().Total(axis);

    if (isVertical ^ (axis == 1)) {
        const float innerSize = size - padding;
        for (const Ref<RectTransform>& child : RectChildren()) {
            const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
            // A flexible child fills the inner size, while others stop at their preferred size.
            // With 180 inside, a minimum of 50 and a preferred 100, the result is 180 or 100. A
            // minimum above the inner size wins, and the child overflows.
            const float required = Clamp(innerSize, sizes.min, sizes.flexible > 0 ? size : sizes.preferred);
            const float offset = GetStartOffset(axis, required, direction);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, offset, required, direction);
            } else {
                // The child keeps its own size and is aligned inside the cell worked out for it:
                // 100 in a cell of 180 moves by 40 when centred.
                const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, offset + offsetInCell, direction);
            }
        }
        return;
    }

    float pos = StartPadding(axis, direction);
    // With no flexible child to absorb the spare space, the whole block is aligned in it.
    // PreferredSize includes the padding and GetStartOffset adds it again, hence the subtraction.
    if (FlexibleSize(axis) == 0 && PreferredSize(axis) < size) {
        pos = GetStartOffset(axis, PreferredSize(axis) - padding, direction);
    }
    // How far children grow from minimum to preferred: totals of 100 and 200 in a size of 150 give
    // 0.5. Equal totals are handled apart to avoid dividing by zero.
    const float lerp = MinSize(axis) == PreferredSize(axis)
                           ? 0
                           : Maths::Clamp01((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)));
    // Space beyond the preferred total per unit of flexible weight. With 300 available, 200
    // preferred and weights 1 and 3, the multiplier is 25 and the children gain 25 and 75.
    const float multiplier =
        size > PreferredSize(axis) && FlexibleSize(axis) > 0 ? (size - PreferredSize(axis)) / FlexibleSize(axis) : 0;
    for (const Ref<RectTransform>& child : RectChildren()) {
        const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        const float childSize = sizes.min + (sizes.preferred - sizes.min) * lerp + sizes.flexible * multiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize, direction);
        } else {
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, direction);
        }
        // Advances by the computed cell, not by the child's own size, so an uncontrolled child
        // still takes up its full share.
        pos += childSize + m_Spacing;
    }
}

} // namespace Tessaro::GUIControl
