#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

#include <cstdint>
#include <string>

class FlyingReward;
class IParticlesReceiver;
class MoveParticlesTowardsTarget;

namespace Velder {
class ParticleSystem;
}

/// A stream that carries a reward into a counter, which grows with each particle that lands.
class ParticleStreamView final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ParticleStreamView>& type);

    void ShowStream(const std::string& spriteName, int particleQuantity, Velder::Vector2 screenPosition,
                    const Velder::Ref<IParticlesReceiver>& receiver, std::int64_t resourceAmount, float size);

private:
    void OnDestroy() override;
    void OnParticleArrived();

    Velder::Ref<MoveParticlesTowardsTarget> _moveParticlesTowardsTarget;
    Velder::Ref<Velder::ParticleSystem> _particleSystem;
    /// What the particles still owe the receiver.
    Velder::Ref<FlyingReward> _reward;
};
