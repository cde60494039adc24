#pragma once

#include "engine/scene/velder_behaviour.h"

class CameraManager;

/// Keeps a word over a map's building as large on the screen as a view at the screen's own scale shows it: where the
/// map's view stands farther back, as across at 4:3 to show the hatchery's islet above the islands, or on a tablet held
/// upright to show the islands from side to side, the word grows by as much. Zoomed in, it grows less, down to its own
/// size.
class MapWordScale final : public Velder::VelderBehaviour {
private:
    void LateUpdate() override;

    Velder::Weak<CameraManager> _cameras;
};
