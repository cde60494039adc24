#include "framework/ui/control/transitions/rotate_for_ever_animation.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void RotateForEverAnimation::Load(const Ref<VelderEntity>& entity) {
    _transform = entity->GetTransform();
}

Routine RotateForEverAnimation::Animate() {
    const Ref<Transform> transform = _transform;
    if (!_keepOriginalRotation) {
        transform->SetLocalRotation(Quaternion::Identity);
    }
    while (true) {
        transform->Rotate(_eulerRotation * Time::DeltaTime());
        co_yield nullptr;
    }
}

void RotateForEverAnimationFactory::Describe(TypeBuilder<RotateForEverAnimationFactory>& type) {
    type.Field("_eulerRotation", &RotateForEverAnimationFactory::_eulerRotation);
    type.Field("_keepOriginalRotation", &RotateForEverAnimationFactory::_keepOriginalRotation);
}
VELDER_REGISTER(RotateForEverAnimationFactory);

Ref<UIViewAnimation> RotateForEverAnimationFactory::Create() const {
    return Make<RotateForEverAnimation>(_eulerRotation, _keepOriginalRotation);
}

} // namespace Tessaro::GUIControl
