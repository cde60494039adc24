#pragma once

#include "engine/core/maths/vector.h"
#include "framework/ui/control/transitions/ui_view_animation.h"

namespace Velder {
class Transform;
}

namespace Tessaro::GUIControl {

/// Spins by so many degrees a second and never ends, so it belongs on a `Loader` and not on a view.
class RotateForEverAnimation final : public UIViewAnimation {
public:
    RotateForEverAnimation(Velder::Vector3 eulerRotation, bool keepOriginalRotation)
        : _eulerRotation(eulerRotation), _keepOriginalRotation(keepOriginalRotation) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;

private:
    Velder::Vector3 _eulerRotation;
    bool _keepOriginalRotation;
    Velder::Ref<Velder::Transform> _transform;
};

class RotateForEverAnimationFactory final : public UIViewAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<RotateForEverAnimationFactory>& type);

    Velder::Ref<UIViewAnimation> Create() const override;

private:
    Velder::Vector3 _eulerRotation;
    bool _keepOriginalRotation = false;
};

} // namespace Tessaro::GUIControl
