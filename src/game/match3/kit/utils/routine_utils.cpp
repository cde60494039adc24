#include "game/match3/kit/utils/routine_utils.h"

#include "engine/core/time.h"

namespace Ondrel::GameCore {

namespace {

/// A held time that differs from the delay by no more than rounding is the delay itself: six frames of a sixtieth
/// make a tenth of a second, which is not more than a tenth, however the sixtieths round.
constexpr double Rounding = 1e-5;

} // namespace

bool WaitWithDelay::ShouldKeepWaiting() {
    if (!_predicate()) {
        _heldFor.reset();
        return true;
    }
    const int frame = Velder::Time::FrameCount();
    if (!_heldFor) {
        _heldFor = 0;
    } else if (frame != _lastFrame) {
        *_heldFor += Velder::Time::DeltaTime();
    }
    _lastFrame = frame;
    return *_heldFor <= _delay + Rounding;
}

} // namespace Ondrel::GameCore
