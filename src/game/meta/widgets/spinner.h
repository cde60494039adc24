#pragma once

#include "engine/scene/velder_behaviour.h"

/// Turns its entity clockwise.
class Spinner final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<Spinner>& type);

    /// Degrees a second.
    float kTimeRotation = 5;

private:
    void Update() override;
};
