/*
 * Stores fixed answers to a layout's size questions and hands them out by axis. `LayoutUtility`
 * compares them with those of the other elements on the entity, while `LayoutGroup` reads the
 * ignore flag when it collects its children.
 */
#pragma once

#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

/// Overrides the room that its entity asks of a layout group or a fitter. A negative size overrides nothing.
class LayoutElement final : public UIBehaviour, public ILayoutElement {
public:
    static void Describe(TypeBuilder<LayoutElement>& type);

    /// Whether the parent's group leaves the entity alone.
    bool IgnoreLayout() const { return _ignoreLayout; }
    // The flag counts while this component is enabled; disabling it brings the entity back into
    // its parent's group.
    void SetIgnoreLayout(bool ignore) { SetProperty(_ignoreLayout, ignore); }

    float MinWidth() const { return _min.x; }
    void SetMinWidth(float width) { SetProperty(_min.x, width); }
    float MinHeight() const { return _min.y; }
    void SetMinHeight(float height) { SetProperty(_min.y, height); }
    float PreferredWidth() const { return _preferred.x; }
    void SetPreferredWidth(float width) { SetProperty(_preferred.x, width); }
    float PreferredHeight() const { return _preferred.y; }
    void SetPreferredHeight(float height) { SetProperty(_preferred.y, height); }
    float FlexibleWidth() const { return _flexible.x; }
    void SetFlexibleWidth(float share) { SetProperty(_flexible.x, share); }
    float FlexibleHeight() const { return _flexible.y; }
    void SetFlexibleHeight(float share) { SetProperty(_flexible.y, share); }

    float MinSize(int axis) const override { return _min[axis]; }
    float PreferredSize(int axis) const override { return _preferred[axis]; }
    float FlexibleSize(int axis) const override { return _flexible[axis]; }
    // Beats the default priority of 0 even with a smaller value: a preferred width of 50 here wins
    // over a label's 200, unless the minimum is larger.
    int LayoutPriority() const override { return 1; }

private:
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

    // Negative values are skipped one by one, so setting just the minimum width leaves the rest to
    // other elements. Zero is a real answer.
    Vector2 _min{-1, -1};
    Vector2 _preferred{-1, -1};
    Vector2 _flexible{-1, -1};
    bool _ignoreLayout = false;
};

} // namespace Velder
