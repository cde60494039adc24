#pragma once

#include "engine/core/delegate.h"

namespace Tessaro::Utils {

/// Calls an action with its period, once in every period of the time that it is fed. The first call comes after a
/// random share of `startDelay`, so that updaters made together do not all fire in one frame.
class ActionUpdater {
public:
    ActionUpdater(Velder::Callback<float> action, float freq, float startDelay = _defaultDelay);

    void Update(float dt);

private:
    static constexpr float _defaultDelay = 1;

    float _freq;
    float _accTime;
    Velder::Callback<float> _action;
};

} // namespace Tessaro::Utils
