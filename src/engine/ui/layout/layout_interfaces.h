#pragma once

namespace Velder {

/// A component that says how much room its entity wants. Axis 0 is horizontal; a negative size is no opinion.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    /// Called before the sizes of that axis are asked for, children first. Widths are settled before heights.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}

    virtual float MinSize(int axis) const { return 0; }
    virtual float PreferredSize(int axis) const = 0;
    /// Its share of the room that is left over.
    virtual float FlexibleSize(int axis) const { return -1; }
    /// Among the elements of one entity the highest priority decides, and then the largest size.
    virtual int LayoutPriority() const { return 0; }
};

/// A component that places or sizes rectangles, parents first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;

    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

} // namespace Velder
