/*
 * Declares a layout controller that holds one fit mode per axis and applies it when the layout
 * pass reaches that axis.
 */
#pragma once

#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

/// Sizes its rectangle to what the label, image or layout group beside it asks for.
class ContentSizeFitter final : public UIBehaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    static void Describe(TypeBuilder<ContentSizeFitter>& type);

    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode) { SetProperty(_horizontalFit, mode); }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode) { SetProperty(_verticalFit, mode); }

    // The width is set before heights are measured, so content whose height depends on its width
    // is asked again with the fitted one.
    void SetLayoutHorizontal() override { FitAxis(0, _horizontalFit); }
    void SetLayoutVertical() override { FitAxis(1, _verticalFit); }

private:
    void OnEnable() override { SetLayoutDirty(); }
    void FitAxis(int axis, FitMode mode);

    // Both axes start unconstrained, so the component resizes nothing until a mode is chosen.
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

} // namespace Velder
