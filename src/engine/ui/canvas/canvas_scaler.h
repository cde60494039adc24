#pragma once

#include "engine/ui/ui_behaviour.h"

namespace Velder {

/// Scales the root canvas beside it, so that a screen laid out for one resolution suits all others.
class CanvasScaler final : public UIBehaviour {
public:
    /// `Expand` never makes the canvas smaller than the reference in either direction, and `Shrink` never larger.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    static void Describe(TypeBuilder<CanvasScaler>& type);

    float ScaleFor(Vector2 screenSize) const;

    Vector2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    /// From 0, the width, to 1, the height.
    float matchWidthOrHeight = 1;

private:
    void OnEnable() override;
};

} // namespace Velder
