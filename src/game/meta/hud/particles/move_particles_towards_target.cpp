/*
 * Each frame, pulls the living particles of a system straight towards a target and ends those that
 * come close enough. Every arrival raises ParticleArrived once. Nothing moves until both the
 * system and the target are set.
 */
#include "game/meta/hud/particles/move_particles_towards_target.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"

using namespace Velder;

void MoveParticlesTowardsTarget::Describe(TypeBuilder<MoveParticlesTowardsTarget>& type) {
    type.Field("Target", &MoveParticlesTowardsTarget::Target);
    type.Field("Particles", &MoveParticlesTowardsTarget::Particles);
    type.Field("Speed", &MoveParticlesTowardsTarget::Speed);
    type.Field("GravityModifier", &MoveParticlesTowardsTarget::GravityModifier);
    type.Field("ParticleDestroyDistance", &MoveParticlesTowardsTarget::ParticleDestroyDistance);
}
VELDER_REGISTER(MoveParticlesTowardsTarget);

void MoveParticlesTowardsTarget::Update() {
    if (!Particles || !Target) {
        return;
    }
    Particles->SetGravityModifier(GravityModifier);
    // Particles live in the system's own space unless it simulates in the world.
    const Vector3 target = Particles->space == ParticleSpace::World
                               ? Target->Position()
                               : Particles->GetTransform()->InverseTransformPoint(Target->Position());
    // In the units of the space chosen above: a speed of 10 over a frame of 0.02 seconds gives 0.2
    // units.
    const float step = Speed * Time::DeltaTime();
    int arrived = 0;
    for (Particle& particle : Particles->Particles()) {
        // Skips particles that have already ended, so an arrival is not counted again in a later
        // frame.
        if (particle.remainingLifetime <= 0) {
            continue;
        }
        const Vector3 towards = target - particle.position;
        particle.position = particle.position + towards.Normalized() * step;
        if ((target - particle.position).Magnitude() <= ParticleDestroyDistance) {
            particle.remainingLifetime = 0;
            ++arrived;
        }
    }
    // Raised after the walk over the particles, because a listener may change the system or
    // destroy its entity, as ParticleStreamView does.
    for (int i = 0; i < arrived; ++i) {
        ParticleArrived.Raise();
    }
}
