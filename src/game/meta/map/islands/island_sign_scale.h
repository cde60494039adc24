#pragma once

#include "engine/scene/velder_behaviour.h"

class CameraManager;

/// Keeps a sign over a map's island as large on the screen as the screen's shape shows the world: where the map's view
/// stands farther back upright to show its islands from side to side, the sign grows by as much, so that its name and
/// its counter read as large as a view at the shape's own scale shows them. Zoomed in, it grows less, down to its own
/// size.
class IslandSignScale final : public Velder::VelderBehaviour {
private:
    void LateUpdate() override;

    Velder::Weak<CameraManager> _cameras;
};
