/*
 * Scalar helpers for easing, wrapping, comparing and rounding. The angle functions work in degrees
 * on top of Repeat, and conversions to whole numbers all end in one saturating cast.
 */
#include "engine/core/maths/maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velder::Maths {

namespace {

template <class Integer>
Integer Saturate(double value) {
    using Limits = std::numeric_limits<Integer>;
    // A cast of NaN or of a value out of range is undefined, so those are settled before it.
    if (std::isnan(value)) {
        return 0;
    }
    // The largest 64-bit integer rounds up to 2^63 as a double, so equality must saturate too.
    if (value >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    return value <= static_cast<double>(Limits::min()) ? Limits::min() : static_cast<Integer>(value);
}

} // namespace

bool Approximately(float a, float b) {
    // The tolerance grows with the values; its tiny floor lets two zeros pass the strict
    // comparison.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min());
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

// The caller keeps the velocity between calls, as each step starts from the one the last left
// behind.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The exact step of a critically damped spring.
    const float omega = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-omega * deltaTime);
    const float offset = current - target;
    const float push = (velocity + omega * offset) * deltaTime;
    velocity = (velocity - omega * push) * decay;
    return target + (offset + push) * decay;
}

float Repeat(float value, float length) {
    // Rounding down wraps negatives upwards: -30 in 360 gives 330. The clamp catches rounding
    // errors at the ends.
    return length > 0 ? Clamp(value - std::floor(value / length) * length, 0.f, length) : 0;
}

float PingPong(float value, float length) {
    // With length 2, a value of 3 repeats to 3 in 4 and folds back to 1.
    return length - std::abs(Repeat(value, length * 2) - length);
}

float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    // Takes the short way round: 10 to 350 is 340, so -20.
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float from, float to, float t) {
    // The result is not wrapped: 350 to 10 ends at 370.
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float Round(float value) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

double Round(double value) {
    return std::nearbyint(value);
}

int ToInt(double value) {
    return Saturate<int>(value);
}

std::int64_t ToLong(double value) {
    return Saturate<std::int64_t>(value);
}

int RoundToInt(double value) {
    return ToInt(Round(value));
}

int FloorToInt(double value) {
    return ToInt(std::floor(value));
}

int CeilToInt(double value) {
    return ToInt(std::ceil(value));
}

} // namespace Velder::Maths
