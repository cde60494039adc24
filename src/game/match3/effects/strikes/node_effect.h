#pragma once

#include "game/match3/effects/strikes/strike_effect.h"
#include "game/match3/kit/values/ranges.h"

namespace Velder {
class TrailRenderer;
}

/// A flight of fixed duration along a path that bends sideways.
class NodeEffect : public StrikeEffect {
public:
    /// The angle between the way a sprite is drawn and the way it flies.
    enum class FacingDirection { UP = 270, DOWN = 90, LEFT = 180, RIGHT = 0 };

    static void Describe(Velder::TypeBuilder<NodeEffect>& type);
    static Velder::Quaternion FaceObject(Velder::Vector2 startingPosition, Velder::Vector2 targetPosition,
                                         FacingDirection facing);

    void Initialize() override;
    Velder::Routine Death() override;
    Velder::Vector3 GetNewPosition(Velder::Vector3 destination) override;

    Velder::Ref<Velder::TrailRenderer> trail;
    /// Flights a second.
    FloatRange speed = 1;
    FloatRange offsetDistace;
    /// Taken for half of the flights when `randomXDirection` is set.
    FloatRange offsetMinDistace;
    float yOffset = 0;
    bool randomXDirection = false;
    bool hasRotation = false;
    /// Templates for the piece that launches it.
    Velder::Ref<IEffect> activationEffect;
    Velder::Ref<IEffect> destroyingChipEffect;

protected:
    float _speed = 1;
    Velder::Vector3 _offset;
    /// The share of the flight that is left.
    float _time = 1;

private:
    void ResumeMatchingAfterAirplane();
};
