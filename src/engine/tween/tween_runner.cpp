#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/scene/frame_loop.h"
#include "engine/tween/tweens.h"

#include <algorithm>

namespace Velder {
namespace {

std::vector<Ref<Tween>>& Running() {
    static auto& tweens = *new std::vector<Ref<Tween>>;
    return tweens;
}

void AdvanceAll() {
    std::vector<Ref<Tween>>& tweens = Running();
    const float scaledStep = Time::DeltaTime();
    const float unscaledStep = Time::UnscaledDeltaTime();
    bool anyEnded = false;
    // Those that callbacks start wait for the next frame.
    for (std::size_t i = 0, count = tweens.size(); i < count; ++i) {
        Tween& tween = *tweens[i];
        if (!tween.IsAlive() || tween.IsInSequence()) {
            anyEnded = true;
            continue;
        }
        try {
            tween.Advance(scaledStep, unscaledStep);
        } catch (const std::exception& exception) {
            tween.Kill();
            Debug::LogException(exception);
        }
    }
    if (anyEnded) {
        std::erase_if(tweens, [](const Ref<Tween>& tween) { return !tween->IsAlive() || tween->IsInSequence(); });
    }
}

[[maybe_unused]] const bool hooked = (FrameLoop::On(FramePhase::Animate).Add(&AdvanceAll), true);

} // namespace

Ref<Tween> Tweens::Run(const Ref<Tween>& tween) {
    Running().push_back(tween);
    return tween;
}

void Tweens::KillAllOf(const Weak<Object>& target, bool complete) {
    if (!target) {
        return;
    }
    for (std::size_t i = 0, count = Running().size(); i < count; ++i) {
        if (const Ref<Tween> tween = Running()[i]; tween->Target() == target) {
            tween->Kill(complete);
        }
    }
}

bool Tweens::IsTweening(const Weak<Object>& target) {
    return target && std::ranges::any_of(Running(), [&](const Ref<Tween>& tween) {
               return tween->Target() == target && tween->IsPlaying();
           });
}

} // namespace Velder
