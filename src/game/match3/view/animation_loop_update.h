#pragma once

#include "engine/core/delegate.h"
#include "engine/scene/velder_behaviour.h"

/// Calls back each time enough frame time has gathered, for a number of times, then removes itself.
class AnimationLoopUpdate final : public Velder::VelderBehaviour {
public:
    void Init(Velder::Delegate<void()> callback, int maxIterations, float maxTime);

private:
    void Update() override;

    Velder::Delegate<void()> _callback;
    float _maxTime = 0;
    int _maxIterations = 0;
    float _deltaTime = 0;
    int _currentIterations = 0;
    bool _init = false;
};
