#include "framework/core/easing/easing.h"

#include "engine/core/reflection/type_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tessaro::Utils {

void EasePoint::Describe(Velder::TypeBuilder<EasePoint>& type) {
    type.Field("x", &EasePoint::x);
    type.Field("y", &EasePoint::y);
}

} // namespace Tessaro::Utils

namespace Tessaro::Utils::Easing {
namespace {

constexpr float kEPSILON = 0.0001f;
constexpr float kPI = 3.1415927f;
constexpr float kHALF_PI = 1.5707964f;
constexpr float kDOUBLE_PI = 6.2831855f;

constexpr float BackOvershoot = 1.70158f;
constexpr float InOutBackOvershoot = 2.5949094f;
constexpr float ElasticPeriod = 0.3f;
constexpr float InOutElasticPeriod = 0.45000002f;

// These go through double precision, where every platform's library agrees once the result is narrowed.
float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Exp2(float x) {
    return static_cast<float>(std::exp2(static_cast<double>(x)));
}
float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

bool IsNearZero(float x) {
    return std::abs(x) <= kEPSILON;
}
float HalfDurations(float t, float d) {
    return t / (d * 0.5f);
}
float Squared(float x) {
    return x * x;
}
float Cubed(float x) {
    return x * x * x;
}
float Fourth(float x) {
    return x * x * x * x;
}
float Fifth(float x) {
    return x * x * x * x * x;
}

float Swing(float progress, float d, float relativePeriod) {
    const float period = relativePeriod * d;
    return Sin((progress * d - period / 4) * kDOUBLE_PI / period);
}

float Bounce(float u) {
    constexpr float steepness = 7.5625f;
    if (u < 0.36363637f) {
        return steepness * Squared(u);
    }
    if (u < 0.72727275f) {
        return steepness * Squared(u - 0.54545456f) + 0.75f;
    }
    if (u < 0.90909094f) {
        return steepness * Squared(u - 0.8181818f) + 0.9375f;
    }
    return steepness * Squared(u - 0.95454544f) + 0.984375f;
}

} // namespace

Function ToFunction(EaseType type) {
    static constexpr std::array<Function, 32> curves{
        Linear,       InSine,     OutSine,   InOutSine, InQuad,     OutQuad,   InOutQuad,   InCubic,
        OutCubic,     InOutCubic, InQuart,   OutQuart,  InOutQuart, InQuint,   OutQuint,    InOutQuint,
        InExpo,       OutExpo,    InOutExpo, InCirc,    OutCirc,    InOutCirc, InElastic,   OutElastic,
        InOutElastic, InBack,     OutBack,   InOutBack, InBounce,   OutBounce, InOutBounce, OutCorvanBounce,
    };
    const auto index = static_cast<std::size_t>(type);
    return index < curves.size() ? curves[index] : nullptr;
}

float Custom(float t, float d, const std::vector<EasePoint>& points) {
    constexpr float verticalStepWidth = 0.00001f;
    if (points.empty()) {
        return 0;
    }
    const float u = t / d;
    std::size_t index = points.size() - 1;
    while (index > 0 && !(points[index].x <= u)) {
        --index;
    }
    const EasePoint from = points[index];
    const EasePoint to = points[std::min(index + 1, points.size() - 1)];
    if (std::abs(to.x - from.x) < verticalStepWidth) {
        return to.y;
    }
    return from.y + (u - from.x) / (to.x - from.x) * (to.y - from.y);
}

void InvertCustom(std::vector<EasePoint>& points) {
    for (EasePoint& point : points) {
        point = {1 - point.x, 1 - point.y};
    }
    // Reversing first keeps the two ends of a vertical step in their proper order.
    std::ranges::reverse(points);
    std::ranges::stable_sort(points, {}, &EasePoint::x);
}

float LinearEase(float t, float b, float c, float d) {
    const float u = t / d;
    return (b + c) * u + (1 - u) * b;
}

float SineEaseIn(float t, float b, float c, float d) {
    return c - c * Cos(t / d * kHALF_PI) + b;
}

float SineEaseOut(float t, float b, float c, float d) {
    return c * Sin(t / d * kHALF_PI) + b;
}

float SineEaseInOut(float t, float b, float c, float d) {
    return -c / 2 * (Cos(t * kPI / d) - 1) + b;
}

float QuadEaseIn(float t, float b, float c, float d) {
    return c * Squared(t / d) + b;
}

float QuadEaseOut(float t, float b, float c, float d) {
    const float u = t / d;
    return b - c * u * (u - 2);
}

float QuadEaseInOut(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return v < 1 ? c / 2 * Squared(v) + b : -c / 2 * ((v - 1) * (v - 3) - 1) + b;
}

float CubicEaseIn(float t, float b, float c, float d) {
    return c * Cubed(t / d) + b;
}

float CubicEaseOut(float t, float b, float c, float d) {
    return c * (Cubed(t / d - 1) + 1) + b;
}

float CubicEaseInOut(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? Cubed(v) : Cubed(v - 2) + 2) + b;
}

float QuartEaseIn(float t, float b, float c, float d) {
    return c * Fourth(t / d) + b;
}

float QuartEaseOut(float t, float b, float c, float d) {
    return b - c * (Fourth(t / d - 1) - 1);
}

float QuartEaseInOut(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? Fourth(v) : 2 - Fourth(v - 2)) + b;
}

float QuintEaseIn(float t, float b, float c, float d) {
    return c * Fifth(t / d) + b;
}

float QuintEaseOut(float t, float b, float c, float d) {
    return c * (Fifth(t / d - 1) + 1) + b;
}

float QuintEaseInOut(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? Fifth(v) : Fifth(v - 2) + 2) + b;
}

float ExpoEaseIn(float t, float b, float c, float d) {
    return IsNearZero(t) ? b : c * Exp2(10 * (t / d - 1)) + b;
}

float ExpoEaseOut(float t, float b, float c, float d) {
    return IsNearZero(t - d) ? b + c : c * (1 - Exp2(-10 * t / d)) + b;
}

float ExpoEaseInOut(float t, float b, float c, float d) {
    if (IsNearZero(t)) {
        return b;
    }
    if (IsNearZero(t - d)) {
        return b + c;
    }
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? Exp2(10 * (v - 1)) : 2 - Exp2(-10 * (v - 1))) + b;
}

float CircleEaseIn(float t, float b, float c, float d) {
    return b - c * (Sqrt(1 - Squared(t / d)) - 1);
}

float CircleEaseOut(float t, float b, float c, float d) {
    return c * Sqrt(1 - Squared(t / d - 1)) + b;
}

float CircleEaseInOut(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? 1 - Sqrt(1 - Squared(v)) : Sqrt(1 - Squared(v - 2)) + 1) + b;
}

float ElasticEaseIn(float t, float b, float c, float d) {
    if (IsNearZero(t)) {
        return b;
    }
    const float w = t / d - 1;
    return IsNearZero(w) ? b + c : b - c * Exp2(10 * w) * Swing(w, d, ElasticPeriod);
}

float ElasticEaseOut(float t, float b, float c, float d) {
    if (IsNearZero(t)) {
        return b;
    }
    const float u = t / d;
    return IsNearZero(u - 1) ? b + c : c * Exp2(-10 * u) * Swing(u, d, ElasticPeriod) + c + b;
}

float ElasticEaseInOut(float t, float b, float c, float d) {
    if (IsNearZero(t)) {
        return b;
    }
    const float v = HalfDurations(t, d);
    if (IsNearZero(v - 2)) {
        return b + c;
    }
    const float w = v - 1;
    const float swing = Swing(w, d, InOutElasticPeriod);
    return v < 1 ? b - 0.5f * c * Exp2(10 * w) * swing : 0.5f * c * Exp2(-10 * w) * swing + c + b;
}

float BackEaseIn(float t, float b, float c, float d) {
    const float u = t / d;
    return c * Squared(u) * ((BackOvershoot + 1) * u - BackOvershoot) + b;
}

float BackEaseOut(float t, float b, float c, float d) {
    const float w = t / d - 1;
    return c * (Squared(w) * ((BackOvershoot + 1) * w + BackOvershoot) + 1) + b;
}

float BackEaseInOut(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    if (v < 1) {
        return c / 2 * (Squared(v) * ((InOutBackOvershoot + 1) * v - InOutBackOvershoot)) + b;
    }
    const float w = v - 2;
    return c / 2 * (Squared(w) * ((InOutBackOvershoot + 1) * w + InOutBackOvershoot) + 2) + b;
}

float BounceEaseIn(float t, float b, float c, float d) {
    return c - BounceEaseOut(d - t, 0, c, d) + b;
}

float BounceEaseOut(float t, float b, float c, float d) {
    return c * Bounce(t / d) + b;
}

float BounceEaseInOut(float t, float b, float c, float d) {
    if (t < d / 2) {
        return BounceEaseIn(2 * t, 0, c, d) * 0.5f + b;
    }
    return c * 0.5f + BounceEaseOut(2 * t - d, 0, c, d) * 0.5f + b;
}

float OutCorvanBounce(float t, float b, float c, float d) {
    const float w = t / d - 1;
    return c * (Squared(w) * (6 * w + 5) + 1) + b;
}

} // namespace Tessaro::Utils::Easing
