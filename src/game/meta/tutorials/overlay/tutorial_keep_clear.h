#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/scene/velder_behaviour.h"

/// Marks what a lesson's mentor must not stand over while he speaks: a name, a counter, a button or a building that
/// the player reads or looks for on the screen behind him.
class TutorialKeepClear final : public Velder::VelderBehaviour {
public:
    /// Where the marked thing lies on the screen, in pixels from the bottom left: a widget's rectangle, or what a
    /// thing in the world draws with its children, as the main camera shows it. Empty when it draws nothing.
    Velder::Rect ScreenArea() const;
};
