#include "framework/core/scheduling/action_updater.h"

#include "framework/core/random/x_random.h"

namespace Tessaro::Utils {
namespace {

/// From 0 up to 1, from a generator of its own that leaves the game's sequence alone.
float RandomShare() {
    constexpr int steps = 1 << 24;
    static XRandom random(XRandom::GenerateSeed());
    return static_cast<float>(random.Range(0, steps)) / steps;
}

} // namespace

ActionUpdater::ActionUpdater(Velder::Callback<float> action, float freq, float startDelay)
    : _freq(freq), _accTime(freq - RandomShare() * startDelay), _action(std::move(action)) {}

void ActionUpdater::Update(float dt) {
    _accTime += dt;
    if (_freq < _accTime) {
        _accTime -= _freq;
        _action(_freq);
    }
}

} // namespace Tessaro::Utils
