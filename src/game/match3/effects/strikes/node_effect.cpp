/*
 * Moves an effect from its start to its destination in a time set by the drawn speed, along a
 * curve bent by a drawn offset. Initialize draws both values once per flight; GetNewPosition then
 * runs down the remaining share and blends the two ends. On arrival an airplane that does not lock
 * gravity sets the level matching again, and Death leaves the trail time to fade.
 */
#include "game/match3/effects/strikes/node_effect.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/renderers/trail_renderer.h"
#include "game/match3/chips/content_kind.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/rules/playing_mode.h"
#include "game/match3/session/session_info.h"

#include <algorithm>
#include <cmath>

void NodeEffect::Describe(Velder::TypeBuilder<NodeEffect>& type) {
    type.Field("trail", &NodeEffect::trail);
    type.Field("speed", &NodeEffect::speed);
    type.Field("offsetDistace", &NodeEffect::offsetDistace);
    type.Field("offsetMinDistace", &NodeEffect::offsetMinDistace);
    type.Field("yOffset", &NodeEffect::yOffset);
    type.Field("randomXDirection", &NodeEffect::randomXDirection);
    type.Field("hasRotation", &NodeEffect::hasRotation);
    type.Field("activationEffect", &NodeEffect::activationEffect);
    type.Field("destroyingChipEffect", &NodeEffect::destroyingChipEffect);
}
VELDER_REGISTER(NodeEffect);

Velder::Quaternion NodeEffect::FaceObject(Velder::Vector2 startingPosition, Velder::Vector2 targetPosition,
                                          FacingDirection facing) {
    const Velder::Vector2 way = targetPosition - startingPosition;
    // The drawn direction is taken off the flight angle: a way of (0, 1) is 90 degrees, which
    // gives 90 with RIGHT and 90 - 270 = -180 with UP.
    const float angle = std::atan2(way.y, way.x) * Velder::Maths::RadToDeg - static_cast<float>(facing);
    return Velder::Quaternion::Euler(0, 0, angle);
}

void NodeEffect::Initialize() {
    if (!trail) {
        trail = GetComponent<Velder::TrailRenderer>();
    }
    if (trail) {
        trail->Clear();
    }
    _speed = speed.Draw();
    const bool wide = Velder::Random::Range(0, 2) == 1;
    // The smaller range is used only with randomXDirection set and the draw not wide; otherwise
    // offsetDistace applies.
    const float sideways = randomXDirection && !wide ? offsetMinDistace.Draw() : offsetDistace.Draw();
    _offset = {sideways, yOffset, 0};
    onReach.Add(this, &NodeEffect::ResumeMatchingAfterAirplane);
    IEffect::Initialize();
}

Velder::Vector3 NodeEffect::GetNewPosition(Velder::Vector3 destination) {
    // Stopping at 0 makes the last blend land on the destination itself. At a speed of 2 the share
    // runs out in half a second.
    _time = std::max(0.f, _time - Velder::Time::DeltaTime() * _speed);
    const Velder::Vector3 position = GetTransform()->Position();
    if (hasRotation) {
        GetTransform()->SetRotation(
            FaceObject({position.x, position.y}, {destination.x, destination.y}, FacingDirection::UP));
    }
    // The offset is weighted by _time * (1 - _time), so it is nothing at both ends and a quarter
    // of itself halfway. Blending from startPosition, not from the current place, keeps the upward
    // nudge in Fly from piling up.
    return startPosition * _time + (destination + _offset * _time) * (1 - _time);
}

void NodeEffect::ResumeMatchingAfterAirplane() {
    if (gravityLocker || !ContentKind::Is(this, "AirplaneNodeEffect")) {
        return;
    }
    if (const Velder::Ref<SessionInfo>& session = SessionInfo::current; session && session->rule) {
        session->rule->forceGravity = true;
        session->rule->SetMode(PlayingMode::Matching);
    }
}

Velder::Routine NodeEffect::Death() {
    if (trail) {
        co_yield Velder::WaitSeconds{trail->time};
    }
}
