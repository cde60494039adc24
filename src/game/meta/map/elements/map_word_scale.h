#pragma once

#include "engine/core/reflection/type.h"
#include "engine/scene/velder_behaviour.h"

class CameraManager;

/// Keeps a word over a map's building or island as large on the screen as a view at the screen's own scale shows it:
/// where the map's view stands farther back, as across to show the hatchery's islet above the islands, or on a tablet
/// held upright to show the islands from side to side, the word grows by as much, and where it comes nearer, as a
/// phone's does upright, it shrinks by as much. As the player zooms, it keeps between that size and its own: zoomed
/// towards the screen's own scale, it goes back to its own size.
class MapWordScale final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<MapWordScale>& type);

private:
    void LateUpdate() override;

    Velder::Weak<CameraManager> _cameras;
    /// The word's letters grow, but its box keeps the width that it takes on the map, so that a name too long for the
    /// box keeps within it, on a second line, rather than reach past its island and the screen's side.
    bool _keepWidth = false;
    /// The box's own width, before any growing; 0 until first seen.
    float _width = 0;
};
