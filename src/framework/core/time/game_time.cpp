/*
 * Implements two clocks behind one interface: one forwards to the engine, the other sums the steps
 * it is given.
 */
#include "framework/core/time/game_time.h"

#include "engine/core/time.h"

namespace Tessaro::Utils {

float VelderGameTime::Time() const {
    return Velder::Time::Now();
}

float VelderGameTime::UnscaledTime() const {
    return Velder::Time::UnscaledNow();
}

float VelderGameTime::DeltaTime() const {
    return Velder::Time::DeltaTime();
}

float VelderGameTime::Scale() const {
    return Velder::Time::TimeScale();
}

void VelderGameTime::SetScale(float scale) {
    Velder::Time::SetTimeScale(scale);
}

int VelderGameTime::FrameCount() const {
    return Velder::Time::FrameCount();
}

void GameTime::Update(float dt) {
    _deltaTime = dt;
    _unscaledTime += dt;
    // Only this sum is scaled: at scale 0.5 a step of 2 adds 1 here. A new scale affects later
    // steps only.
    _time += _scale * dt;
    ++_frameCount;
}

} // namespace Tessaro::Utils
