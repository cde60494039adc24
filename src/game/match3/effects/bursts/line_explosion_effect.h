#pragma once

#include "game/match3/effects/bursts/particle_effect.h"
#include "game/match3/kit/grid/side.h"

/// The beam of a line bomb. It lasts at least until it has been given its sides.
class LineExplosionEffect final : public ParticleEffect {
public:
    static void Describe(Velder::TypeBuilder<LineExplosionEffect>& type);

    bool IsComplete() override;
    void SetSide(Side side) { SetSides({side}); }
    void SetSides(const std::vector<Side>& sides);

    /// Drawn pointing up.
    Velder::Ref<Velder::Transform> effector;

private:
    bool _effectorInitialized = false;
};

/// The flash where a line bomb starts.
class LineExplosionStart final : public ParticleEffect {
public:
    static void Describe(Velder::TypeBuilder<LineExplosionStart>& type);

    void SetSide(Side side);

    Velder::Ref<Velder::Transform> booster;
};
