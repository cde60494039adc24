#pragma once

#include "engine/core/object.h"

#include <cstdint>

class IParticlesReceiver;

/// A reward on its way to its counter as a few flying pictures. The counter holds the amount back as they set off and
/// counts each picture's share as it lands, so that the number grows with them; the last takes what is left, so that
/// the shares add up to the whole. Whoever flies the pictures keeps it until the last has landed.
class FlyingReward final : public Velder::Object {
public:
    FlyingReward(const Velder::Ref<IParticlesReceiver>& receiver, std::int64_t amount, int pictures);

    /// One picture has landed; after the last, nothing more is repaid.
    void Land();
    int RemainingPictures() const { return _remainingParticles; }

private:
    Velder::Weak<IParticlesReceiver> _particlesReceiver;
    std::int64_t _remainingVisualDebt = 0;
    int _remainingParticles = 0;
};
