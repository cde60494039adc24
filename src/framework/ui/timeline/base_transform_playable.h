#pragma once

#include "engine/core/maths/animation_curve.h"
#include "engine/core/reflection/type.h"
#include "framework/core/easing/easing.h"
#include "framework/ui/timeline/base_playable.h"

namespace Velder {
class Transform;
}

namespace Tessaro::TimelinePlayables {

/// A clip that goes from one value to another.
class BaseTransformPlayableData : public BasePlayableData {
public:
    /// Where an end's value comes from: the bound object as the run found it, the clip, or a transform.
    enum class HowToAnimateType { UseInitialTransformValues, UseAbsoluteValues, UseReferenceTransform };
    enum class AnimateType { AnimationCurve, Tween };

    static void Describe(Velder::TypeBuilder<BaseTransformPlayableData>& type);

    HowToAnimateType HowToAnimateFrom = HowToAnimateType::UseInitialTransformValues;
    HowToAnimateType HowToAnimateTo = HowToAnimateType::UseAbsoluteValues;
    AnimateType AnimationType = AnimateType::AnimationCurve;
    Utils::EaseType EaseType = Utils::EaseType::Linear;
    Velder::AnimationCurve AnimationCurve = Velder::AnimationCurve::Linear(0, 0, 1, 1);
    Velder::Weak<Velder::Transform> TransformFrom;
    Velder::Weak<Velder::Transform> TransformTo;
};

class BaseTransformPlayableMixer : public BasePlayableMixer {
public:
    /// The clip's eased progress at a time of the whole timeline.
    static float GetTweenProgress(const BaseTransformPlayableData& data, double time);
};

} // namespace Tessaro::TimelinePlayables
