#pragma once

#include "engine/tween/ease_curves.h"

#include <vector>

namespace Velder {
template <class T>
class TypeBuilder;
}

namespace Tessaro::Utils {

enum class EaseType {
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
    OutCorvanBounce,
};

/// A corner of a custom curve: the value `y` at the normalised time `x`.
struct EasePoint {
    static void Describe(Velder::TypeBuilder<EasePoint>& type);

    float x = 0;
    float y = 0;
};

/// Easing curves. Each takes the elapsed time `t`, the start value `b`, the change `c` and the duration `d`. They are
/// the engine's own curves, so that a tween and an animation that name the same ease move alike.
namespace Easing {

using Function = Velder::EaseCurves::Curve;

/// Null for a value that names no curve.
Function ToFunction(EaseType type);

/// The value at `t` / `d` of the line through the points, which are sorted by `x`.
float Custom(float t, float d, const std::vector<EasePoint>& points);
/// Turns the curve half round its centre, so that easing in becomes easing out.
void InvertCustom(std::vector<EasePoint>& points);

/// Leaves the start steeply, overshoots by half the change and settles on the end without a bounce.
float OutCorvanBounce(float t, float b, float c, float d);

inline constexpr Function LinearEase = Velder::EaseCurves::Linear;
inline constexpr Function SineEaseIn = Velder::EaseCurves::InSine;
inline constexpr Function SineEaseOut = Velder::EaseCurves::OutSine;
inline constexpr Function SineEaseInOut = Velder::EaseCurves::InOutSine;
inline constexpr Function QuadEaseIn = Velder::EaseCurves::InQuad;
inline constexpr Function QuadEaseOut = Velder::EaseCurves::OutQuad;
inline constexpr Function QuadEaseInOut = Velder::EaseCurves::InOutQuad;
inline constexpr Function CubicEaseIn = Velder::EaseCurves::InCubic;
inline constexpr Function CubicEaseOut = Velder::EaseCurves::OutCubic;
inline constexpr Function CubicEaseInOut = Velder::EaseCurves::InOutCubic;
inline constexpr Function QuartEaseIn = Velder::EaseCurves::InQuart;
inline constexpr Function QuartEaseOut = Velder::EaseCurves::OutQuart;
inline constexpr Function QuartEaseInOut = Velder::EaseCurves::InOutQuart;
inline constexpr Function QuintEaseIn = Velder::EaseCurves::InQuint;
inline constexpr Function QuintEaseOut = Velder::EaseCurves::OutQuint;
inline constexpr Function QuintEaseInOut = Velder::EaseCurves::InOutQuint;
inline constexpr Function ExpoEaseIn = Velder::EaseCurves::InExpo;
inline constexpr Function ExpoEaseOut = Velder::EaseCurves::OutExpo;
inline constexpr Function ExpoEaseInOut = Velder::EaseCurves::InOutExpo;
inline constexpr Function CircleEaseIn = Velder::EaseCurves::InCirc;
inline constexpr Function CircleEaseOut = Velder::EaseCurves::OutCirc;
inline constexpr Function CircleEaseInOut = Velder::EaseCurves::InOutCirc;
inline constexpr Function ElasticEaseIn = Velder::EaseCurves::InElastic;
inline constexpr Function ElasticEaseOut = Velder::EaseCurves::OutElastic;
inline constexpr Function ElasticEaseInOut = Velder::EaseCurves::InOutElastic;
inline constexpr Function BackEaseIn = Velder::EaseCurves::InBack;
inline constexpr Function BackEaseOut = Velder::EaseCurves::OutBack;
inline constexpr Function BackEaseInOut = Velder::EaseCurves::InOutBack;
inline constexpr Function BounceEaseIn = Velder::EaseCurves::InBounce;
inline constexpr Function BounceEaseOut = Velder::EaseCurves::OutBounce;
inline constexpr Function BounceEaseInOut = Velder::EaseCurves::InOutBounce;

// The same curves under the names that they have in `EaseType`.
inline constexpr Function Linear = LinearEase;
inline constexpr Function InSine = SineEaseIn;
inline constexpr Function OutSine = SineEaseOut;
inline constexpr Function InOutSine = SineEaseInOut;
inline constexpr Function InQuad = QuadEaseIn;
inline constexpr Function OutQuad = QuadEaseOut;
inline constexpr Function InOutQuad = QuadEaseInOut;
inline constexpr Function InCubic = CubicEaseIn;
inline constexpr Function OutCubic = CubicEaseOut;
inline constexpr Function InOutCubic = CubicEaseInOut;
inline constexpr Function InQuart = QuartEaseIn;
inline constexpr Function OutQuart = QuartEaseOut;
inline constexpr Function InOutQuart = QuartEaseInOut;
inline constexpr Function InQuint = QuintEaseIn;
inline constexpr Function OutQuint = QuintEaseOut;
inline constexpr Function InOutQuint = QuintEaseInOut;
inline constexpr Function InExpo = ExpoEaseIn;
inline constexpr Function OutExpo = ExpoEaseOut;
inline constexpr Function InOutExpo = ExpoEaseInOut;
inline constexpr Function InCirc = CircleEaseIn;
inline constexpr Function OutCirc = CircleEaseOut;
inline constexpr Function InOutCirc = CircleEaseInOut;
inline constexpr Function InElastic = ElasticEaseIn;
inline constexpr Function OutElastic = ElasticEaseOut;
inline constexpr Function InOutElastic = ElasticEaseInOut;
inline constexpr Function InBack = BackEaseIn;
inline constexpr Function OutBack = BackEaseOut;
inline constexpr Function InOutBack = BackEaseInOut;
inline constexpr Function InBounce = BounceEaseIn;
inline constexpr Function OutBounce = BounceEaseOut;
inline constexpr Function InOutBounce = BounceEaseInOut;

} // namespace Easing
} // namespace Tessaro::Utils
