/*
 * Computes each easing shape as a pure function of time, start, change and duration, with no state
 * between calls. Most curves first turn the time into a share: `u` runs from 0 to 1, `v` counts
 * half durations from 0 to 2, and `w` is measured from the end or the middle. The in-out curves
 * switch formula at the middle, where both halves must give half the change. The duration must not
 * be zero, because the shapes are taken from `t / d`.
 */
#include "engine/tween/ease_curves.h"

#include <cmath>

namespace Velder::EaseCurves {
namespace {

// Compared with raw times in some curves and with shares of the duration in others.
constexpr float kEPSILON = 0.0001f;
constexpr float kPI = 3.1415927f;
constexpr float kHALF_PI = 1.5707964f;
constexpr float kDOUBLE_PI = 6.2831855f;

constexpr float BackOvershoot = 1.70158f;
// Larger than `BackOvershoot` because each half covers only half the change. Both values make the
// curve overshoot by about a tenth of the whole change.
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

// A sine wave set back by a quarter period, so it stands at -1 when `progress` is 0. The elastic
// curves rely on that: it makes `InElastic` arrive at `b + c`, `OutElastic` leave from `b`, and
// the halves of `InOutElastic` meet in the middle.
float Swing(float progress, float d, float relativePeriod) {
    const float period = relativePeriod * d;
    return Sin((progress * d - period / 4) * kDOUBLE_PI / period);
}

// Four parabolas that touch 1 where they meet. The first rises from 0; the others dip to 0.75,
// 0.9375 and 0.984375, each dip a quarter as deep as the one before. At `u` = 0.5 the second gives
// 7.5625 * 0.04545² + 0.75, about 0.7656.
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

float Linear(float t, float b, float c, float d) {
    const float u = t / d;
    // Weighing both ends gives exactly `b` at `u` = 0 and exactly `b + c` at `u` = 1.
    return (b + c) * u + (1 - u) * b;
}

float InSine(float t, float b, float c, float d) {
    return c - c * Cos(t / d * kHALF_PI) + b;
}

float OutSine(float t, float b, float c, float d) {
    return c * Sin(t / d * kHALF_PI) + b;
}

float InOutSine(float t, float b, float c, float d) {
    // The cosine falls from 1 to -1, so the bracket runs from 0 to -2 and the product from 0 to
    // `c`.
    return -c / 2 * (Cos(t * kPI / d) - 1) + b;
}

float InQuad(float t, float b, float c, float d) {
    return c * Squared(t / d) + b;
}

float OutQuad(float t, float b, float c, float d) {
    const float u = t / d;
    return b - c * u * (u - 2);
}

float InOutQuad(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    // At three quarters of the time `v` is 1.5 and the second half gives 0.875 of the change.
    return v < 1 ? c / 2 * Squared(v) + b : -c / 2 * ((v - 1) * (v - 3) - 1) + b;
}

float InCubic(float t, float b, float c, float d) {
    return c * Cubed(t / d) + b;
}

float OutCubic(float t, float b, float c, float d) {
    return c * (Cubed(t / d - 1) + 1) + b;
}

float InOutCubic(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? Cubed(v) : Cubed(v - 2) + 2) + b;
}

float InQuart(float t, float b, float c, float d) {
    return c * Fourth(t / d) + b;
}

float OutQuart(float t, float b, float c, float d) {
    // An even power drops the sign of `t / d - 1` and falls from 1 to 0, so it is subtracted here,
    // where the cubic and quintic curves add theirs.
    return b - c * (Fourth(t / d - 1) - 1);
}

float InOutQuart(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? Fourth(v) : 2 - Fourth(v - 2)) + b;
}

float InQuint(float t, float b, float c, float d) {
    return c * Fifth(t / d) + b;
}

float OutQuint(float t, float b, float c, float d) {
    return c * (Fifth(t / d - 1) + 1) + b;
}

float InOutQuint(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? Fifth(v) : Fifth(v - 2) + 2) + b;
}

float InExpo(float t, float b, float c, float d) {
    // The power is still about 0.001 at `t` = 0, so without this case the curve would start a
    // thousandth of the change away from `b`.
    return IsNearZero(t) ? b : c * Exp2(10 * (t / d - 1)) + b;
}

float OutExpo(float t, float b, float c, float d) {
    // The same gap of a thousandth is closed here at the end.
    return IsNearZero(t - d) ? b + c : c * (1 - Exp2(-10 * t / d)) + b;
}

float InOutExpo(float t, float b, float c, float d) {
    if (IsNearZero(t)) {
        return b;
    }
    if (IsNearZero(t - d)) {
        return b + c;
    }
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? Exp2(10 * (v - 1)) : 2 - Exp2(-10 * (v - 1))) + b;
}

float InCirc(float t, float b, float c, float d) {
    // Needs `t` no greater than `d`: past that the root is taken of a negative number and gives
    // NaN.
    return b - c * (Sqrt(1 - Squared(t / d)) - 1);
}

float OutCirc(float t, float b, float c, float d) {
    return c * Sqrt(1 - Squared(t / d - 1)) + b;
}

float InOutCirc(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    return c / 2 * (v < 1 ? 1 - Sqrt(1 - Squared(v)) : Sqrt(1 - Squared(v - 2)) + 1) + b;
}

float InElastic(float t, float b, float c, float d) {
    if (IsNearZero(t)) {
        return b;
    }
    const float w = t / d - 1;
    return IsNearZero(w) ? b + c : b - c * Exp2(10 * w) * Swing(w, d, ElasticPeriod);
}

float OutElastic(float t, float b, float c, float d) {
    if (IsNearZero(t)) {
        return b;
    }
    const float u = t / d;
    // The swing has not died out at `u` = 1, where about 0.0005 of the change is left, hence the
    // separate answer for the end.
    return IsNearZero(u - 1) ? b + c : c * Exp2(-10 * u) * Swing(u, d, ElasticPeriod) + c + b;
}

float InOutElastic(float t, float b, float c, float d) {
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

float InBack(float t, float b, float c, float d) {
    const float u = t / d;
    return c * Squared(u) * ((BackOvershoot + 1) * u - BackOvershoot) + b;
}

float OutBack(float t, float b, float c, float d) {
    const float w = t / d - 1;
    return c * (Squared(w) * ((BackOvershoot + 1) * w + BackOvershoot) + 1) + b;
}

float InOutBack(float t, float b, float c, float d) {
    const float v = HalfDurations(t, d);
    if (v < 1) {
        return c / 2 * (Squared(v) * ((InOutBackOvershoot + 1) * v - InOutBackOvershoot)) + b;
    }
    const float w = v - 2;
    return c / 2 * (Squared(w) * ((InOutBackOvershoot + 1) * w + InOutBackOvershoot) + 2) + b;
}

float InBounce(float t, float b, float c, float d) {
    // `OutBounce` played backwards and upside down. The inner call starts from 0 so that `b` is
    // added only once.
    return c - OutBounce(d - t, 0, c, d) + b;
}

float OutBounce(float t, float b, float c, float d) {
    return c * Bounce(t / d) + b;
}

float InOutBounce(float t, float b, float c, float d) {
    // Each half is a whole bounce at double speed and half height. With `b` = 0 and `c` = `d` = 1,
    // `t` = 0.75 gives 0.5 + 0.7656 / 2, about 0.883.
    if (t < d / 2) {
        return InBounce(2 * t, 0, c, d) * 0.5f + b;
    }
    return c * 0.5f + OutBounce(2 * t - d, 0, c, d) * 0.5f + b;
}

} // namespace Velder::EaseCurves
