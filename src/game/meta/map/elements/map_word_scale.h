#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/reflection/type.h"
#include "engine/scene/velder_behaviour.h"

#include <string>

class BaseCameraController;
class CameraManager;

/// Keeps a word over a map's building or island as large on the screen as a view at the screen's own scale shows it:
/// where the map's view stands farther back, as across to show the hatchery's islet above the islands, or on a tablet
/// held upright to show the islands from side to side, the word grows by as much, and where it comes nearer, as a
/// phone's does upright, it shrinks by as much. As the player zooms, it keeps between that size and its own: zoomed
/// towards the screen's own scale, it goes back to its own size.
class MapWordScale final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<MapWordScale>& type);

    /// Where the view stands back, the box grows only as far as it stands no taller on the screen than the upright
    /// line from `foot` to `top`, in the world, as the camera sees it; it never shrinks below its own size for it.
    void KeepNoTallerThan(Velder::Vector3 top, Velder::Vector3 foot);
    void GrowFreely() { _bounded = false; }

private:
    void LateUpdate() override;
    /// The box's width on the map for the letters as they grow now: the width that it takes on the map, or, where
    /// the word fits on one line within `_widestWidth` and not within that, as wide as that line. A name that parts
    /// takes as much more, within `_widestWidth`, as it needs to part as well as it can there: "Alturas / de la
    /// Tormenta", where "Alturas de / la Tormenta" had stood in the width that it takes on the map.
    float BoxWidth(float scale);
    /// The scale, no more than `scale`, at which the box stands as tall on the screen as the bound, and at least 1.
    float Bounded(float scale, const BaseCameraController& camera) const;

    Velder::Weak<CameraManager> _cameras;
    /// The word's letters grow, but its box keeps the width that it takes on the map, so that a name too long for the
    /// box keeps within it, on a second line, rather than reach past its island and the screen's side.
    bool _keepWidth = false;
    /// How wide the box may grow on the map, in its own units, for a word that fits on one line there: a name a
    /// little wider than its island where the view stands back, as on a square screen, reads on one line rather than
    /// two. 0 keeps the width.
    float _widestWidth = 0;
    bool _bounded = false;
    Velder::Vector3 _top;
    Velder::Vector3 _foot;
    /// The box's own width, before any growing, and the width last given it; 0 until first seen.
    float _width = 0;
    float _placedWidth = 0;
    /// The text whose line was measured, and how wide that line is, in the box's own units.
    std::string _measured;
    float _lineWidth = 0;
    /// The text and the scale for which the width that parts it well was found, and that width.
    std::string _broken;
    float _brokenScale = 0;
    float _brokenWidth = 0;
};
