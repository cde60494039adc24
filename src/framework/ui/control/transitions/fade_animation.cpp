#include "framework/ui/control/transitions/fade_animation.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/canvas/canvas_group.h"
#include "framework/ui/control/views/missing_component_exception.h"

#include <algorithm>

namespace Tessaro::GUIControl {

using namespace Velder;

void FadeAnimation::Load(const Ref<VelderEntity>& entity) {
    _canvasGroup = entity ? entity->GetComponent<CanvasGroup>() : nullptr;
    if (!_canvasGroup) {
        throw MissingComponentException("Missing CanvasGroup component in UIViewAnimation Load");
    }
}

Routine FadeAnimation::Animate() {
    const Ref<CanvasGroup> group = _canvasGroup;
    group->alpha = _initialAlpha;
    float elapsed = 0;
    while (elapsed <= _duration) {
        elapsed += Time::DeltaTime();
        // A fade of no length is at its end at once.
        const float progress = _duration > 0 ? std::min(1.f, elapsed / _duration) : 1.f;
        group->alpha = _initialAlpha + (_finalAlpha - _initialAlpha) * progress;
        co_yield nullptr;
    }
}

void FadeAnimationFactory::Describe(TypeBuilder<FadeAnimationFactory>& type) {
    type.Field("Duration", &FadeAnimationFactory::Duration);
    type.Field("InitialAlpha", &FadeAnimationFactory::InitialAlpha);
    type.Field("FinalAlpha", &FadeAnimationFactory::FinalAlpha);
}
VELDER_REGISTER(FadeAnimationFactory);

Ref<UIViewAnimation> FadeAnimationFactory::Create() const {
    return Make<FadeAnimation>(Duration, InitialAlpha, FinalAlpha);
}

} // namespace Tessaro::GUIControl
