#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/ui/ui_behaviour.h"

#include <vector>

/// Marks what a toast must not stand over on the screen that shows it: a title, a button, a panel that the player
/// reads, or the place where a screen's 3D figure stands.
class ToastKeepClear final : public Velder::UIBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ToastKeepClear>& type) {}

    /// Where every active mark stands on the screen, in pixels from the bottom left.
    static std::vector<Velder::Rect> MarkedAreas();
};
