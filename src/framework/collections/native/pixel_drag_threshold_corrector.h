#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Tessaro::Utils {

/// Scales the drag threshold of its entity's event system with the screen's density, so that a drag begins after the
/// same distance on every device.
class PixelDragThresholdCorrector final : public Velder::VelderBehaviour {
private:
    static constexpr int _baseTH = 6;
    static constexpr int _basePPI = 210;

    void Start() override;
};

} // namespace Tessaro::Utils
