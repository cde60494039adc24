#pragma once

#include "engine/scene/routine.h"

namespace Tessaro::Utils::CoroutineUtils {

/// Ends once that much real time has passed since its first step; for 0 or less, at that step.
Velder::Routine WaitForRealSeconds(float seconds);

} // namespace Tessaro::Utils::CoroutineUtils
