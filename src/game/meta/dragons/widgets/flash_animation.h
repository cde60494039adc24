#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class TweenComponent;
}

/// Names the two tweens of a flash that covers the screen.
class FlashAnimation final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<FlashAnimation>& type);

    Velder::Ref<Velder::TweenComponent> FadeIn;
    Velder::Ref<Velder::TweenComponent> FadeOut;
};
