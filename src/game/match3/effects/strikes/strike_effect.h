#pragma once

#include "engine/core/event.h"
#include "game/match3/effects/i_effect.h"

/// Flies from where it stands at `Play` to a target, and calls back on arrival.
class StrikeEffect : public IEffect, public ISounded, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<StrikeEffect>& type);

    void OnKill() override;
    void Launch() override;
    bool IsComplete() override { return _isComplete; }
    std::vector<std::string> GetSoundNames() const override;
    std::vector<std::string> GetAnimationNames() const override;

    void SetTarget(const Velder::Ref<Velder::Transform>& transform) { target = transform; }
    void SetTarget(Velder::Vector3 position) { targetPosition = position; }

    /// Waited for after the arrival.
    virtual Velder::Routine Death();
    /// Its place in this frame. The flight ends when that is the destination.
    virtual Velder::Vector3 GetNewPosition(Velder::Vector3 destination) = 0;

    /// How near to the target the "OnDeath" clip starts.
    float deathDistance = 0.2f;
    Velder::Event<> onReach;
    /// Run to its end after `onReach`.
    Velder::Routine onReachCoroutine;
    /// Without it the flight holds gravity only when it may decide a level that is out of moves.
    bool gravityLocker = true;
    /// Followed while it exists.
    Velder::Ref<Velder::Transform> target;
    Velder::Vector3 targetPosition;
    Velder::Vector3 startPosition;

private:
    Velder::Routine Logic();
    bool LocksGravity() const;
    void TakeOff();
    /// Says whether it has arrived.
    bool Fly();
    void PlayDeathClipOnce();

    bool _isComplete = false;
    bool _deathAnimPlayed = false;
};
