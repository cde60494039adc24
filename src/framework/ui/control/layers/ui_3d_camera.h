#pragma once

#include "engine/scene/velder_behaviour.h"

/// Keeps the scene's fog out of the picture of the camera beside it.
class UI3DCamera final : public Velder::VelderBehaviour {
private:
    void OnPreRender() override;
    void OnPostRender() override;

    bool _revertFogState = false;
};
