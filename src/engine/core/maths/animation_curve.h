#pragma once

#include <vector>

namespace Velder {

struct Keyframe {
    float time = 0;
    float value = 0;
    /// Slopes. An infinite one holds the earlier key's value until the later key.
    float inTangent = 0;
    float outTangent = 0;
};

/// A cubic curve through key frames, level before the first and after the last.
struct AnimationCurve {
    /// In order of time.
    std::vector<Keyframe> keys;

    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
    void AddKey(Keyframe key);
    /// Gives an inner key the slope between its neighbours, and an outer one the slope of its segment.
    void SmoothTangents(std::size_t index);
};

} // namespace Velder
