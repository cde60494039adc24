/*
 * Describes the shared tween settings of transform clips to reflection and turns a playhead time
 * into tween progress, by curve or by easing function.
 */
#include "framework/ui/timeline/base_transform_playable.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"

namespace Tessaro::TimelinePlayables {

using namespace Velder;

void BaseTransformPlayableData::Describe(TypeBuilder<BaseTransformPlayableData>& type) {
    type.Field("HowToAnimateFrom", &BaseTransformPlayableData::HowToAnimateFrom);
    type.Field("HowToAnimateTo", &BaseTransformPlayableData::HowToAnimateTo);
    type.Field("AnimationType", &BaseTransformPlayableData::AnimationType);
    type.Field("EaseType", &BaseTransformPlayableData::EaseType);
    type.Field("AnimationCurve", &BaseTransformPlayableData::AnimationCurve);
}
VELDER_REGISTER(BaseTransformPlayableData);

float BaseTransformPlayableMixer::GetTweenProgress(const BaseTransformPlayableData& data, double time) {
    // The playhead is mapped onto the clip and clamped: for a clip from 2 to 4, time 3 gives 0.5,
    // 1 gives 0 and 5 gives 1.
    const double start = data.CustomClipStart();
    const double length = data.CustomClipEnd() - start;
    // A clip of no length is done as soon as the playhead reaches it.
    const float progress =
        length > 0 ? Maths::Clamp01(static_cast<float>((time - start) / length)) : (time >= start ? 1.f : 0.f);
    // A curve without keys falls through to the easing type, and if that has no function, progress
    // stays linear.
    if (data.AnimationType == BaseTransformPlayableData::AnimateType::AnimationCurve &&
        !data.AnimationCurve.keys.empty()) {
        return data.AnimationCurve.Evaluate(progress);
    }
    const Utils::Easing::Function ease = Utils::Easing::ToFunction(data.EaseType);
    return ease ? ease(progress, 0, 1, 1) : progress;
}

} // namespace Tessaro::TimelinePlayables
