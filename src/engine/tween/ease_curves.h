#pragma once

/// The classic easing curves that tweens and the framework's animations share. Each takes the elapsed time `t`, the
/// start value `b`, the change `c` and the duration `d`; it gives `b` at `t` = 0 and `b` + `c` at `t` = `d`, and is
/// not clamped in between, so that the elastic and back curves overshoot.
namespace Velder::EaseCurves {

using Curve = float (*)(float t, float b, float c, float d);

float Linear(float t, float b, float c, float d);
float InSine(float t, float b, float c, float d);
float OutSine(float t, float b, float c, float d);
float InOutSine(float t, float b, float c, float d);
float InQuad(float t, float b, float c, float d);
float OutQuad(float t, float b, float c, float d);
float InOutQuad(float t, float b, float c, float d);
float InCubic(float t, float b, float c, float d);
float OutCubic(float t, float b, float c, float d);
float InOutCubic(float t, float b, float c, float d);
float InQuart(float t, float b, float c, float d);
float OutQuart(float t, float b, float c, float d);
float InOutQuart(float t, float b, float c, float d);
float InQuint(float t, float b, float c, float d);
float OutQuint(float t, float b, float c, float d);
float InOutQuint(float t, float b, float c, float d);
float InExpo(float t, float b, float c, float d);
float OutExpo(float t, float b, float c, float d);
float InOutExpo(float t, float b, float c, float d);
float InCirc(float t, float b, float c, float d);
float OutCirc(float t, float b, float c, float d);
float InOutCirc(float t, float b, float c, float d);
float InElastic(float t, float b, float c, float d);
float OutElastic(float t, float b, float c, float d);
float InOutElastic(float t, float b, float c, float d);
float InBack(float t, float b, float c, float d);
float OutBack(float t, float b, float c, float d);
float InOutBack(float t, float b, float c, float d);
float InBounce(float t, float b, float c, float d);
float OutBounce(float t, float b, float c, float d);
float InOutBounce(float t, float b, float c, float d);

} // namespace Velder::EaseCurves
