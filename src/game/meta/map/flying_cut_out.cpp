/*
 * Turns a flat picture to face the way its entity flies, left or right, and keeps its shadow on
 * the ground below. Awake takes the resting rotations and the starting heading from the children,
 * and each LateUpdate compares positions to choose a heading and moves towards it. The "Body" and
 * "Shadow" children are both optional.
 */
#include "game/meta/map/flying_cut_out.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"

#include <cmath>
#include <numbers>

using namespace Velder;

namespace {

constexpr float kLookingRight = 0;
constexpr float kLookingLeft = 180;
constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

} // namespace

void FlyingCutOut::Describe(TypeBuilder<FlyingCutOut>& type) {
    type.Field("_turnSeconds", &FlyingCutOut::_turnSeconds);
    type.Field("_sidewaysShare", &FlyingCutOut::_sidewaysShare);
    type.Field("_narrowestShare", &FlyingCutOut::_narrowestShare);
}
VELDER_REGISTER(FlyingCutOut);

void FlyingCutOut::Awake() {
    const Ref<Transform> transform = GetTransform();
    _lastPosition = transform->Position();
    if ((_body = transform->Find("Body"))) {
        _bodyRest = _body->LocalRotation();
        // However the entity stands now, the picture goes on looking the way it looks.
        const float yaw = Maths::Repeat(_body->EulerAngles().y, 360);
        _heading = _targetHeading = std::abs(Maths::DeltaAngle(yaw, kLookingLeft)) < 90 ? kLookingLeft : kLookingRight;
    }
    if ((_shadow = transform->Find("Shadow"))) {
        _shadowRest = _shadow->LocalRotation();
        _shadowOffset = _shadow->LocalPosition();
    }
}

float FlyingCutOut::ShownAngle(float heading) const {
    // The turn sweeps the angles at which the picture is at least the narrowest share of its width, the same on both
    // sides of the flip, at an even pace.
    const float edge = std::acos(Maths::Clamp01(_narrowestShare)) * kDegreesPerRadian;
    const float turned = (heading - kLookingRight) / (kLookingLeft - kLookingRight);
    return turned < 0.5f ? kLookingRight + turned * 2 * edge : kLookingLeft - (1 - turned) * 2 * edge;
}

void FlyingCutOut::LateUpdate() {
    const Vector3 position = GetTransform()->Position();
    const Vector3 step = position - _lastPosition;
    _lastPosition = position;
    const float sideways = std::abs(step.x);
    // Height is left out. With a share of 0.5, a step of (3, 0, 4) is 5 long and 3 reaches 2.5, so
    // it turns; without sideways movement the last heading stays.
    if (sideways > 0 && sideways >= _sidewaysShare * Vector3(step.x, 0, step.z).Magnitude()) {
        _targetHeading = step.x > 0 ? kLookingRight : kLookingLeft;
    }
    // Without a turning time the whole half turn fits in one frame.
    const float turn = _turnSeconds > 0 ? (kLookingLeft - kLookingRight) / _turnSeconds * Time::DeltaTime()
                                        : kLookingLeft - kLookingRight;
    _heading = Maths::MoveTowards(_heading, _targetHeading, turn);
    if (_body) {
        _body->SetRotation(Quaternion::Euler(0, ShownAngle(_heading), 0) * _bodyRest);
    }
    if (_shadow) {
        // Placed in world space, so the shadow keeps its height and rotation however the entity
        // climbs or tilts.
        _shadow->SetPosition({position.x + _shadowOffset.x, _ground + _shadowOffset.y, position.z + _shadowOffset.z});
        _shadow->SetRotation(_shadowRest);
    }
}
