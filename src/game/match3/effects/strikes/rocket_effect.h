#pragma once

#include "game/match3/effects/strikes/strike_effect.h"
#include "game/match3/kit/values/ranges.h"

#include <optional>

/// A flight of fixed speed in the board's plane, whose aim closes in on the target from one side.
class RocketEffect final : public StrikeEffect {
public:
    static void Describe(Velder::TypeBuilder<RocketEffect>& type);

    void Initialize() override;
    Velder::Vector3 GetNewPosition(Velder::Vector3 destination) override;

    /// World units a second.
    FloatRange speed = 1;
    FloatRange offsetDistace;
    FloatRange offsetAngle;

private:
    float _speed = 1;
    Velder::Vector2 _offset;
    /// The first distance to the target, in lengths of the offset.
    std::optional<float> _distance;
};
