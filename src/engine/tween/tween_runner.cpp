#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/scene/frame_loop.h"
#include "engine/tween/tweens.h"

#include <algorithm>

namespace Velder {
namespace {

struct RunningTween {
    Ref<Tween> tween;
    int startFrame = 0;
};

std::vector<RunningTween>& Running() {
    static auto& tweens = *new std::vector<RunningTween>;
    return tweens;
}

bool HasEnded(const RunningTween& running) {
    return !running.tween->IsAlive() || running.tween->IsInSequence();
}

void AdvanceAll() {
    std::vector<RunningTween>& tweens = Running();
    const float scaledStep = Time::DeltaTime();
    const float unscaledStep = Time::UnscaledDeltaTime();
    // The frame's step went by before the tweens that the frame itself started, in its updates and routines: they
    // take no more of it than a usual frame's, so that after a hitch, or the first frame back from the background,
    // a popup's entrance still plays from its start rather than leaping ahead or ending at once.
    const float startingScaledStep = std::min(scaledStep, Time::UsualFrame * Time::TimeScale());
    const float startingUnscaledStep = std::min(unscaledStep, Time::UsualFrame);
    const int frame = Time::FrameCount();
    bool anyEnded = false;
    // Those that callbacks start wait for the next frame.
    for (std::size_t i = 0, count = tweens.size(); i < count; ++i) {
        if (HasEnded(tweens[i])) {
            anyEnded = true;
            continue;
        }
        Tween& tween = *tweens[i].tween;
        const bool starting = tweens[i].startFrame == frame;
        try {
            tween.Advance(starting ? startingScaledStep : scaledStep, starting ? startingUnscaledStep : unscaledStep);
        } catch (const std::exception& exception) {
            tween.Kill();
            Debug::LogException(exception);
        }
    }
    if (anyEnded) {
        std::erase_if(tweens, HasEnded);
    }
}

[[maybe_unused]] const bool hooked = (FrameLoop::On(FramePhase::Animate).Add(&AdvanceAll), true);

} // namespace

Ref<Tween> Tweens::Run(const Ref<Tween>& tween) {
    Running().push_back({tween, Time::FrameCount()});
    return tween;
}

void Tweens::KillAllOf(const Weak<Object>& target, bool complete) {
    if (!target) {
        return;
    }
    for (std::size_t i = 0, count = Running().size(); i < count; ++i) {
        if (const Ref<Tween> tween = Running()[i].tween; tween->Target() == target) {
            tween->Kill(complete);
        }
    }
}

bool Tweens::IsTweening(const Weak<Object>& target) {
    return target && std::ranges::any_of(Running(), [&](const RunningTween& running) {
               return running.tween->Target() == target && running.tween->IsPlaying();
           });
}

} // namespace Velder
