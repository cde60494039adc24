/*
 * Computes easing curves as pure functions of t. The polynomial ones do not clamp, so t outside 0
 * to 1 runs on past the ends; easeInOutElastic does clamp.
 */
#include "game/match3/kit/values/easing_functions.h"

#include "engine/core/maths/maths.h"

#include <cmath>

namespace Ondrel::GameCore::EasingFunctions {

using Velder::Maths::Pi;

float linear(float t) {
    return t;
}

float easeInQuad(float t) {
    return t * t;
}

float easeOutQuad(float t) {
    return t * (2 - t);
}

float easeInOutQuad(float t) {
    // The halves meet at t = 0.5, where both give 0.5.
    return t < .5f ? 2 * t * t : (4 - 2 * t) * t - 1;
}

float easeInCubic(float t) {
    return t * t * t;
}

float easeOutCubic(float t) {
    const float u = t - 1;
    return u * u * u + 1;
}

float easeInOutCubic(float t) {
    // The same as 4(t - 1)³ + 1, which is 0.5 at t = 0.5.
    return t < .5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
}

float easeInQuart(float t) {
    return t * t * t * t;
}

float easeOutQuart(float t) {
    const float u = t - 1;
    // u runs from -1 to 0. Its fourth power is positive and is subtracted, while the odd powers of
    // the cubic and quintic curves are negative and are added.
    return 1 - u * u * u * u;
}

float easeInOutQuart(float t) {
    const float u = t - 1;
    return t < .5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
}

float easeInQuint(float t) {
    return t * t * t * t * t;
}

float easeOutQuint(float t) {
    const float u = t - 1;
    return u * u * u * u * u + 1;
}

float easeInOutQuint(float t) {
    const float u = t - 1;
    return t < .5f ? 16 * t * t * t * t * t : 16 * u * u * u * u * u + 1;
}

float easeInElastic(float t) {
    if (t == 0 || t == 1) {
        return t;
    }
    return -(std::pow(2.f, -10 * t) * std::sin(2 * (t + .125f) * (-2 * Pi)));
}

float easeOutElastic(float t) {
    // At t = 1 the formula gives 1 - 1/1024, so the ends are returned directly to be exact.
    if (t == 0 || t == 1) {
        return t;
    }
    return std::pow(2.f, -10 * t) * std::sin(2 * (t - .125f) * 2 * Pi) + 1;
}

float easeInOutElastic(float t) {
    if (t <= 0 || t >= 1) {
        return Velder::Maths::Clamp01(t);
    }
    // Maps t to -1 to 1; both branches give 0.5 at u = 0.
    const float u = 2 * t - 1;
    if (u >= 0) {
        return .5f * std::pow(2.f, -10 * u) * std::sin((u - .225f) * 2 * Pi / .9f) + 1;
    }
    return .5f * std::pow(2.f, 10 * u) * std::sin((u + .225f) * 2 * Pi / .9f);
}

} // namespace Ondrel::GameCore::EasingFunctions
