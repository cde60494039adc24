#pragma once

#include "engine/core/event.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class ParticleSystem;
class Transform;
}

/// Steers every particle of a system at a target, where it ends.
class MoveParticlesTowardsTarget final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<MoveParticlesTowardsTarget>& type);

    Velder::Ref<Velder::Transform> Target;
    Velder::Ref<Velder::ParticleSystem> Particles;
    float Speed = 10;
    float GravityModifier = 1;
    float ParticleDestroyDistance = 0.5f;
    Velder::Event<> ParticleArrived;

private:
    void Update() override;
};
