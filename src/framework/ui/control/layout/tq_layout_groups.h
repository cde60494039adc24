/*
 * Declares a shared base that measures and places children on either axis, and two final groups, a
 * row and a column, that choose its arguments. Sizes are gathered through CalcAlongAxis and
 * positions are given out through SetChildrenAlongAxis. Axis 0 is the width and axis 1 the height,
 * while isVertical says which way the children are stacked. The chosen direction enters only at
 * the SetLayout calls, as 0 or 1, so measuring does not depend on it.
 */
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace Tessaro::GUIControl {

/// Lays its children out in a row or a column like the engine's box groups, and can place them in the reverse order:
/// with direction 1 positions count from the right or the bottom edge.
class TQHorizontalOrVerticalLayoutGroup : public Velder::LayoutGroup {
public:
    static void Describe(Velder::TypeBuilder<TQHorizontalOrVerticalLayoutGroup>& type);

    float spacing() const { return m_Spacing; }
    // The setters hand the field to SetProperty instead of assigning it; a new property should do
    // the same.
    void set_spacing(float value) { SetProperty(m_Spacing, value); }
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }
    bool childControlWidth() const { return m_ChildControlWidth; }
    void set_childControlWidth(bool value) { SetProperty(m_ChildControlWidth, value); }
    bool childControlHeight() const { return m_ChildControlHeight; }
    void set_childControlHeight(bool value) { SetProperty(m_ChildControlHeight, value); }

protected:
    // The three sizes of one child on one axis; each starts at 0.
    struct ChildSizes {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
    };

    // The axis runs along the stack when it is 0 with isVertical false or 1 with isVertical true;
    // in the other two cases it runs across the stack.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical, int direction);
    /// 0, 0.5 or 1; direction 1 swaps the left and the right column of the alignment, never the row.
    float GetAlignmentOnAxis(int axis, int direction) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding, int direction) const;

private:
    ChildSizes GetChildSizes(const Velder::RectTransform& child, int axis, bool controlSize,
                             bool childForceExpand) const;
    float StartPadding(int axis, int direction) const;
    // This overload carries a position but no size; the next one carries both.
    void SetChildAlongAxis(Velder::RectTransform& child, int axis, float pos, int direction) const;
    void SetChildAlongAxis(Velder::RectTransform& child, int axis, float pos, float size, int direction) const;
    // Any axis other than 0 counts as the height, here and in ForcesExpand.
    bool ControlsSize(int axis) const { return axis == 0 ? m_ChildControlWidth : m_ChildControlHeight; }
    bool ForcesExpand(int axis) const { return axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight; }

    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
};

/// A row, from the left or from the right.
class TQHorizontalLayoutGroup final : public TQHorizontalOrVerticalLayoutGroup {
public:
    // The order matters: SetLayoutHorizontal and SetLayoutVertical cast the value to int, so
    // LeftToRight must stay 0 and RightToLeft 1.
    enum class Direction { LeftToRight, RightToLeft };

    static void Describe(Velder::TypeBuilder<TQHorizontalLayoutGroup>& type);

    Direction direction() const { return m_Direction; }
    void set_direction(Direction value) { SetProperty(m_Direction, value); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false, static_cast<int>(m_Direction)); }
    // The height lies across a row, yet the direction is passed here as well.
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false, static_cast<int>(m_Direction)); }

private:
    Direction m_Direction = Direction::LeftToRight;
};

/// A column, from the top or from the bottom.
class TQVerticalLayoutGroup final : public TQHorizontalOrVerticalLayoutGroup {
public:
    // TopToBottom must stay 0 and BottomToTop 1, because the casts below turn them into the base's
    // direction.
    enum class Direction { TopToBottom, BottomToTop };

    static void Describe(Velder::TypeBuilder<TQVerticalLayoutGroup>& type);

    Direction direction() const { return m_Direction; }
    void set_direction(Direction value) { SetProperty(m_Direction, value); }

    void CalculateLayoutInputHorizontal() override;
    // For a column the height is the stacking axis, hence true with axis 1.
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true, static_cast<int>(m_Direction)); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true, static_cast<int>(m_Direction)); }

private:
    Direction m_Direction = Direction::TopToBottom;
};

} // namespace Tessaro::GUIControl
