#pragma once

#include "engine/scene/velder_behaviour.h"

/// Shifts the colours of its sprite once, then removes itself.
class HSVSprite final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<HSVSprite>& type);

    float hue = 0;
    float saturation = 1;
    float value = 1;

private:
    void Awake() override;
};
