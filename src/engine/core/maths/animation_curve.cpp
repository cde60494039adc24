/*
 * Finds a curve's value by a binary search for the two keys around a time, then a cubic between
 * them shaped by the slope leaving the first and the slope entering the second. The search relies
 * on keys being in order of time, which AddKey preserves but nothing here restores.
 */
#include "engine/core/maths/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace Velder {

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    AnimationCurve curve = EaseInOut(startTime, startValue, endTime, endValue);
    curve.SmoothTangents(0);
    curve.SmoothTangents(1);
    return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    // Both keys keep slopes of 0, so the curve starts and ends level.
    return {{{startTime, startValue}, {endTime, endValue}}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin() || next == keys.end()) {
        return next == keys.begin() ? keys.front().value : keys.back().value;
    }
    // The last key at or before the time, so of several keys at one time the last counts, and the
    // span below is above 0.
    const Keyframe& from = next[-1];
    // Put into the cubic, an infinite slope times 0 would give NaN.
    if (std::isinf(from.outTangent) || std::isinf(next->inTangent)) {
        return from.value;
    }
    const float span = next->time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    return from.value + (next->value - from.value) * t * t * (3 - 2 * t) +
           span * t * rest * (from.outTangent * rest - next->inTangent * t);
}

void AnimationCurve::AddKey(Keyframe key) {
    keys.insert(std::ranges::upper_bound(keys, key.time, {}, &Keyframe::time), key);
}

void AnimationCurve::SmoothTangents(std::size_t index) {
    const Keyframe& before = keys.at(index > 0 ? index - 1 : 0);
    const Keyframe& after = keys[std::min(index + 1, keys.size() - 1)];
    const float span = after.time - before.time;
    keys[index].inTangent = keys[index].outTangent = span > 0 ? (after.value - before.value) / span : 0;
}

} // namespace Velder
