/*
 * Turns a progress of 0 to 1 into an eased one, either through a table of named curves or through
 * a curve with keys. `EaseFunction` chooses between the two by whether its curve has any keys.
 */
#include "engine/tween/ease.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/values.h"
#include "engine/tween/ease_curves.h"

#include <array>

namespace Velder {
namespace {

/// In the order of `Ease`, from `Linear` to `InOutBounce`.
constexpr std::array<EaseCurves::Curve, 31> Curves{
    EaseCurves::Linear,       EaseCurves::InSine,     EaseCurves::OutSine,     EaseCurves::InOutSine,
    EaseCurves::InQuad,       EaseCurves::OutQuad,    EaseCurves::InOutQuad,   EaseCurves::InCubic,
    EaseCurves::OutCubic,     EaseCurves::InOutCubic, EaseCurves::InQuart,     EaseCurves::OutQuart,
    EaseCurves::InOutQuart,   EaseCurves::InQuint,    EaseCurves::OutQuint,    EaseCurves::InOutQuint,
    EaseCurves::InExpo,       EaseCurves::OutExpo,    EaseCurves::InOutExpo,   EaseCurves::InCirc,
    EaseCurves::OutCirc,      EaseCurves::InOutCirc,  EaseCurves::InElastic,   EaseCurves::OutElastic,
    EaseCurves::InOutElastic, EaseCurves::InBack,     EaseCurves::OutBack,     EaseCurves::InOutBack,
    EaseCurves::InBounce,     EaseCurves::OutBounce,  EaseCurves::InOutBounce,
};
// This catches a missing entry but not a wrong order, and the table is looked up by position
// alone.
static_assert(Curves.size() ==
              static_cast<std::size_t>(Ease::InOutBounce) - static_cast<std::size_t>(Ease::Linear) + 1);

} // namespace

float EvaluateEase(Ease ease, float progress) {
    // The ends are answered here, so rounding in a curve cannot miss them and no curve sees a
    // progress outside 0..1.
    if (progress <= 0 || progress >= 1) {
        return Maths::Clamp01(progress);
    }
    if (ease == Ease::Step) {
        return 0;
    }
    const Ease curve = ease == Ease::Default ? Ease::OutQuad : ease;
    // `InQuad` is 5 in the enum and `Linear` 1, so it takes entry 4. Start 0, change 1 and
    // duration 1 make the result the eased progress itself.
    return Curves.at(static_cast<std::size_t>(curve) - static_cast<std::size_t>(Ease::Linear))(progress, 0, 1, 1);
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
