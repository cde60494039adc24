#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Tessaro::GUIControl {

class UIViewAnimation;
class UIViewAnimationFactory;

/// A waiting spinner: plays a transition while it is enabled, and carries on where it stopped.
class Loader final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<Loader>& type);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Velder::Ref<UIViewAnimationFactory> _animationFactory;
    Velder::Ref<UIViewAnimation> _animation;
    Velder::Routine _coroutine;
};

} // namespace Tessaro::GUIControl
