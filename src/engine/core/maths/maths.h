#pragma once

#include <cstdint>

/// Scalar helpers. Angles are in degrees throughout the engine.
namespace Velder::Maths {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegToRad = Pi / 180;
inline constexpr float RadToDeg = 180 / Pi;
inline constexpr float Infinity = __builtin_inff();

/// Unlike `std::clamp` it is defined for `low > high`.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.f, 1.f);
}
constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
/// Zero counts as positive.
constexpr float Sign(float value) {
    return value >= 0 ? 1.f : -1.f;
}
/// Never negative for a positive divisor.
constexpr int Modulo(int value, int divisor) {
    return (value % divisor + divisor) % divisor;
}

bool Approximately(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
float Repeat(float value, float length);
float PingPong(float value, float length);
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);

/// Halves go to the even neighbour.
float Round(float value);
double Round(double value);

/// These saturate, and give 0 for a value that is not a number. `ToInt` and `ToLong` truncate.
int ToInt(double value);
std::int64_t ToLong(double value);
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);

} // namespace Velder::Maths
