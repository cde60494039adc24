/*
 * Steers a rocket at constant speed towards a point beside the target, and lets that point slide
 * onto the target as the rocket flies. Initialize draws the speed and the sideways offset; each
 * GetNewPosition call shrinks the offset and takes one step.
 */
#include "game/match3/effects/strikes/rocket_effect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "game/match3/kit/utils/transform_utils.h"

void RocketEffect::Describe(Velder::TypeBuilder<RocketEffect>& type) {
    type.Field("speed", &RocketEffect::speed);
    type.Field("offsetDistace", &RocketEffect::offsetDistace);
    type.Field("offsetAngle", &RocketEffect::offsetAngle);
}
VELDER_REGISTER(RocketEffect);

void RocketEffect::Initialize() {
    _speed = speed.Draw();
    const float angle = offsetAngle.Draw();
    _offset = Ondrel::GameCore::Utils::Rotate(Velder::Vector2::Right, angle) * offsetDistace.Draw();
    IEffect::Initialize();
}

Velder::Vector3 RocketEffect::GetNewPosition(Velder::Vector3 destination) {
    const Velder::Vector3 position = GetTransform()->Position();
    const Velder::Vector2 here{position.x, position.y};
    const Velder::Vector2 there{destination.x, destination.y};
    const float step = _speed * Velder::Time::DeltaTime();
    if (!_distance) {
        // With no offset the ratio is 0, which also skips the division below.
        _distance = _offset == Velder::Vector2::Zero ? 0.f : (there - here).Magnitude() / _offset.Magnitude();
    } else if (*_distance != 0) {
        // The offset shrinks in proportion to the way flown: 10 units from the target with an
        // offset of 2 the ratio is 5, so each unit flown takes 0.2 off, and 10 units use it up.
        _offset = Velder::Vector2::MoveTowards(_offset, Velder::Vector2::Zero, step / *_distance);
    }
    // The rocket is drawn above the board, so it moves and arrives in the board's plane alone.
    const Velder::Vector2 next = Velder::Vector2::MoveTowards(here, there + _offset, step);
    return {next.x, next.y, position.z};
}
