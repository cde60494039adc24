#include "framework/ui/control/transitions/loader.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/control/transitions/ui_view_animation.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void Loader::Describe(TypeBuilder<Loader>& type) {
    type.Field("_animationFactory", &Loader::_animationFactory);
}
VELDER_REGISTER(Loader);

void Loader::Awake() {
    if (!_animationFactory) {
        return;
    }
    _animation = _animationFactory->Create();
    if (_animation) {
        _animation->Load(Entity());
        _coroutine = _animation->Animate();
    }
}

void Loader::OnEnable() {
    // The same routine goes on where it stopped.
    if (_coroutine) {
        StartRoutine(_coroutine);
    }
}

void Loader::OnDisable() {
    if (_coroutine) {
        StopRoutine(_coroutine);
    }
}

void Loader::OnDestroy() {
    _animation = nullptr;
    _coroutine = {};
}

} // namespace Tessaro::GUIControl
