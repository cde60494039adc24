#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/kept_search.h"
#include "engine/scene/velder_behaviour.h"

#include <functional>
#include <vector>

namespace Velder {
class Canvas;
class Renderer;
class RectTransform;
} // namespace Velder

/// Marks what a lesson's mentor must not stand over while he speaks: a name, a counter, a button or a building that
/// the player reads or looks for on the screen behind him.
class TutorialKeepClear final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<TutorialKeepClear>& type);

    TutorialKeepClear();

    /// Where the marked thing lies on the screen, in pixels from the bottom left: a widget's rectangle, or what a
    /// thing in the world draws with its children, as the main camera shows it, or what a screen's 3D figure draws, as
    /// the camera for the screen's 3D content shows it. Empty when it draws nothing.
    Velder::Rect ScreenArea() const;

    /// The areas of every mark on the screen, or only of those under `within` when it is given.
    static std::vector<Velder::Rect> MarkedAreas(const Velder::Ref<Velder::Transform>& within = nullptr);

private:
    /// What the area is worked out from, asked for by the HUD and the islands' panels every frame.
    struct Widget {
        Velder::Weak<Velder::RectTransform> rect;
        Velder::Weak<Velder::Canvas> canvas;
    };
    mutable Velder::KeptSearch<Widget> _widget;
    mutable Velder::KeptComponentsInChildren<Velder::Renderer> _renderers;
    /// Whether what it draws counts rather than its rectangle: a screen's 3D figure stands on a small place of the
    /// canvas and draws far beyond it (template).
    bool _drawn = false;
};

/// What a thing in the world draws with its children, as the main camera shows it, in pixels from the bottom left of
/// the screen: the boxes that bound its parts, or, `closely`, its meshes' own corners, since the pitched camera shows
/// a box's near lower corners far below a rock that narrows to a point. Empty when it draws nothing.
Velder::Rect WorldScreenArea(const Velder::Ref<Velder::VelderEntity>& thing, bool closely = false);

/// How many square pixels of these areas the parts cover, counted once for each part.
float AreaCovered(const std::vector<Velder::Rect>& parts, const std::vector<Velder::Rect>& areas);

/// Stands a mentor at a point of the view, from (0, 0) at the bottom left to (1, 1) at the top right, and tells where
/// his parts then lie on the screen.
using StandAt = std::function<std::vector<Velder::Rect>(Velder::Vector2)>;
/// Tells where the first of the parts that a `StandAt` tells would lie, without standing him anywhere.
using Outline = std::function<Velder::Rect(Velder::Vector2)>;

/// The nearest point of the view to `start` where the mentor, stood there by `standAt`, covers none of these areas,
/// or else the least of them, with every part whole on the screen; `start` itself when he covers nothing there. He
/// is left standing wherever `standAt` put him last.
///
/// `outline`, when given, tells that much quicker than `standAt`: a place where the first part leaves the screen, or
/// already covers too much to be kept, is passed over.
Velder::Vector2 NearestClearPlace(Velder::Vector2 start, const std::vector<Velder::Rect>& areas, const StandAt& standAt,
                                  const Outline& outline = nullptr);

/// Whether a rectangle of that size, its lower left corner somewhere within `corners`, can stand over less than a
/// square pixel of each of these areas. Where it cannot, it covers at least a square pixel wherever it stands there.
bool MayStandClear(Velder::Vector2 size, const Velder::Rect& corners, const std::vector<Velder::Rect>& areas);
