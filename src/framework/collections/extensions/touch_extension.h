#pragma once

#include "engine/core/time.h"
#include "engine/input/input_source.h"

namespace Tessaro::Base::TouchExtension {

/// The touch's movement in one frame, also when touches are reported at another rate than frames are drawn.
inline Velder::Vector2 NormalizedDeltaPosition(const Velder::Touch& touch) {
    return touch.deltaTime > 0 ? touch.deltaPosition * (Velder::Time::DeltaTime() / touch.deltaTime)
                               : touch.deltaPosition;
}

} // namespace Tessaro::Base::TouchExtension
