#include "engine/tween/ease.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/values.h"

#include <cmath>

namespace Velder {
namespace {

/// In the order of `Ease`, where each has an in, an out and an in-out form.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };

float Bounce(float t) {
    constexpr float gravity = 7.5625f;
    constexpr float beat = 1 / 2.75f;
    const auto arc = [&](float apex, float height) { return gravity * (t - apex) * (t - apex) + height; };
    return t < beat          ? arc(0, 0)
           : t < 2 * beat    ? arc(1.5f * beat, 0.75f)
           : t < 2.5f * beat ? arc(2.25f * beat, 0.9375f)
                             : arc(2.625f * beat, 0.984375f);
}

float EaseIn(Family family, float t) {
    constexpr float overshoot = 1.70158f;
    switch (family) {
    case Family::Sine:
        return 1 - std::cos(t * Maths::Pi / 2);
    case Family::Quad:
        return t * t;
    case Family::Cubic:
        return t * t * t;
    case Family::Quart:
        return t * t * t * t;
    case Family::Quint:
        return t * t * t * t * t;
    case Family::Expo:
        return std::exp2(10 * (t - 1));
    case Family::Circ:
        return 1 - std::sqrt(1 - t * t);
    case Family::Elastic:
        return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Maths::Pi / 0.3f);
    case Family::Back:
        return t * t * ((overshoot + 1) * t - overshoot);
    case Family::Bounce:
        return 1 - Bounce(1 - t);
    }
    return t;
}

} // namespace

float EvaluateEase(Ease ease, float progress) {
    if (progress <= 0 || progress >= 1) {
        return Maths::Clamp01(progress);
    }
    if (ease == Ease::Linear || ease == Ease::Step) {
        return ease == Ease::Linear ? progress : 0;
    }
    const int index = static_cast<int>(ease == Ease::Default ? Ease::OutQuad : ease) - static_cast<int>(Ease::InSine);
    const auto family = static_cast<Family>(index / 3);
    switch (index % 3) {
    case 0:
        return EaseIn(family, progress);
    case 1:
        return 1 - EaseIn(family, 1 - progress);
    default:
        return progress < 0.5f ? EaseIn(family, 2 * progress) / 2 : 1 - EaseIn(family, 2 - 2 * progress) / 2;
    }
}

void EaseFunction::ReadData(const DataNode& node, LoadContext& context) {
    *this = {};
    if (node.IsList()) {
        ReadValue(curve, node, context);
    } else {
        ReadValue(type, node, context);
    }
}

float EaseFunction::Evaluate(float progress) const {
    return curve.keys.empty() ? EvaluateEase(type, progress) : curve.Evaluate(progress * curve.EndTime());
}

} // namespace Velder
