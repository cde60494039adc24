#pragma once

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

/// Easing curves. Each takes the elapsed time `t`, the start value `b`, the change `c` and the duration `d`.
namespace Easing {

using Function = float (*)(float t, float b, float c, float d);

/// Null for a value that names no curve.
Function ToFunction(EaseType type);

/// The value at `t` / `d` of the line through the points, which are sorted by `x`.
float Custom(float t, float d, const std::vector<EasePoint>& points);
/// Turns the curve half round its centre, so that easing in becomes easing out.
void InvertCustom(std::vector<EasePoint>& points);

float LinearEase(float t, float b, float c, float d);
float SineEaseIn(float t, float b, float c, float d);
float SineEaseOut(float t, float b, float c, float d);
float SineEaseInOut(float t, float b, float c, float d);
float QuadEaseIn(float t, float b, float c, float d);
float QuadEaseOut(float t, float b, float c, float d);
float QuadEaseInOut(float t, float b, float c, float d);
float CubicEaseIn(float t, float b, float c, float d);
float CubicEaseOut(float t, float b, float c, float d);
float CubicEaseInOut(float t, float b, float c, float d);
float QuartEaseIn(float t, float b, float c, float d);
float QuartEaseOut(float t, float b, float c, float d);
float QuartEaseInOut(float t, float b, float c, float d);
float QuintEaseIn(float t, float b, float c, float d);
float QuintEaseOut(float t, float b, float c, float d);
float QuintEaseInOut(float t, float b, float c, float d);
float ExpoEaseIn(float t, float b, float c, float d);
float ExpoEaseOut(float t, float b, float c, float d);
float ExpoEaseInOut(float t, float b, float c, float d);
float CircleEaseIn(float t, float b, float c, float d);
float CircleEaseOut(float t, float b, float c, float d);
float CircleEaseInOut(float t, float b, float c, float d);
float ElasticEaseIn(float t, float b, float c, float d);
float ElasticEaseOut(float t, float b, float c, float d);
float ElasticEaseInOut(float t, float b, float c, float d);
float BackEaseIn(float t, float b, float c, float d);
float BackEaseOut(float t, float b, float c, float d);
float BackEaseInOut(float t, float b, float c, float d);
float BounceEaseIn(float t, float b, float c, float d);
float BounceEaseOut(float t, float b, float c, float d);
float BounceEaseInOut(float t, float b, float c, float d);
float OutCorvanBounce(float t, float b, float c, float d);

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
