/*
 * Declares easing curves as free functions that share one signature, so one can replace another
 * wherever a float is mapped to a float.
 */
#pragma once

/// Curves from 0 at t = 0 to 1 at t = 1.
namespace Ondrel::GameCore::EasingFunctions {

float linear(float t);
float easeInQuad(float t);
float easeOutQuad(float t);
float easeInOutQuad(float t);
float easeInCubic(float t);
float easeOutCubic(float t);
float easeInOutCubic(float t);
float easeInQuart(float t);
float easeOutQuart(float t);
float easeInOutQuart(float t);
float easeInQuint(float t);
float easeOutQuint(float t);
float easeInOutQuint(float t);
float easeInElastic(float t);
// Overshoots on the way, reaching about 1.18 at t = 0.25.
float easeOutElastic(float t);
float easeInOutElastic(float t);

} // namespace Ondrel::GameCore::EasingFunctions
