#pragma once

#include "engine/ui/layout/layout_group.h"

namespace Velder {

/// Lines children up along one axis. They keep their own sizes on an axis unless the group controls it.
class BoxLayoutGroup : public LayoutGroup {
public:
    static void Describe(TypeBuilder<BoxLayoutGroup>& type);

    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetProperty(_spacing, spacing); }
    bool ChildControlWidth() const { return _controls[0]; }
    void SetChildControlWidth(bool control) { SetProperty(_controls[0], control); }
    bool ChildControlHeight() const { return _controls[1]; }
    void SetChildControlHeight(bool control) { SetProperty(_controls[1], control); }
    /// Whether every child takes a share of the room that is left over.
    bool ChildForceExpandWidth() const { return _expands[0]; }
    void SetChildForceExpandWidth(bool expand) { SetProperty(_expands[0], expand); }
    bool ChildForceExpandHeight() const { return _expands[1]; }
    void SetChildForceExpandHeight(bool expand) { SetProperty(_expands[1], expand); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { Measure(1); }
    void SetLayoutHorizontal() override { Arrange(0); }
    void SetLayoutVertical() override { Arrange(1); }

protected:
    explicit BoxLayoutGroup(int stackingAxis) : _stackingAxis(stackingAxis) {}

private:
    struct Request {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
    };

    Request RequestOf(const RectTransform& child, int axis) const;
    void Measure(int axis);
    void Arrange(int axis);
    void Stack(int axis);
    void AlignAcross(int axis);
    void PlaceInCell(RectTransform& child, int axis, float position, float cellSize);

    int _stackingAxis;
    float _spacing = 0;
    bool _controls[2] = {false, false};
    bool _expands[2] = {false, false};
};

/// A row, from left to right.
class HorizontalLayoutGroup : public BoxLayoutGroup {
public:
    HorizontalLayoutGroup() : BoxLayoutGroup(0) {}
};

/// A column, from top to bottom.
class VerticalLayoutGroup : public BoxLayoutGroup {
public:
    VerticalLayoutGroup() : BoxLayoutGroup(1) {}
};

} // namespace Velder
