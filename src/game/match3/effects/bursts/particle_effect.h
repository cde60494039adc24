#pragma once

#include "game/match3/effects/i_effect.h"

namespace Velder {
class ParticleSystem;
}

/// A burst of the particle systems on and below its entity, drawn on the top layer.
class ParticleEffect : public IEffect, public ISounded {
public:
    static float GetDuration(const Velder::ParticleSystem& particleSystem);

    void OnKill() override;
    void Launch() override;
    /// Each call counts one frame off its life.
    bool IsComplete() override;
    std::vector<std::string> GetSoundNames() const override;

    void Complete() { deathTime = 0; }
    void MoveToTopLayer();

    /// Seconds left.
    float deathTime = 0;

private:
    void Awake() override;
    void OnBoosterActive(bool active);
};
