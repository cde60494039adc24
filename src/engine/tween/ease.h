#pragma once

#include "engine/core/maths/animation_curve.h"

namespace Velder {

class LoadContext;
struct DataNode;

/// `Default` slows down as `OutQuad` does. `Step` holds the start until the very end.
enum class Ease {
    Default,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Step,
};

/// Gives exactly 0 at 0 and 1 at 1.
float EvaluateEase(Ease ease, float progress);

/// A curve when it has keys, else a named ease. In data it is either.
struct EaseFunction {
    EaseFunction(Ease type = Ease::Default) : type(type) {}
    EaseFunction(AnimationCurve curve, Ease fallback = Ease::Default)
        : type(fallback), curve(static_cast<AnimationCurve&&>(curve)) {}

    void ReadData(const DataNode& node, LoadContext& context);
    /// A curve is stretched so that its last key stands at progress 1.
    float Evaluate(float progress) const;

    Ease type;
    AnimationCurve curve;
};

} // namespace Velder
