/*
 * Moves an entity along a spline by distance: an update adds speed times the frame time, clamps
 * the sum to the path's length and puts the entity there. Reaching the end leaves Update idle
 * until SetSpline or SetDistance clears the finished flag.
 */
#include "engine/animation/spline/spline_follower.h"

#include "engine/animation/spline/spline.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace Velder {

void SplineFollower::Describe(TypeBuilder<SplineFollower>& type) {
    type.Field("spline", &SplineFollower::_spline);
    type.Field("speed", &SplineFollower::speed);
    type.Field("faceForward", &SplineFollower::faceForward);
}
VELDER_REGISTER(SplineFollower);

void SplineFollower::SetSpline(const Ref<Spline>& spline) {
    _spline = spline;
    SetDistance(0);
}

void SplineFollower::SetDistance(float distance) {
    _distance = distance;
    _finished = false;
}

void SplineFollower::Update() {
    if (_finished || !_spline || _spline->GetTransform()->ChildCount() == 0) {
        return;
    }
    const CurvePath& path = _spline->Path();
    _distance = Maths::Clamp(_distance + speed * Time::DeltaTime(), 0.f, path.Length());
    GetTransform()->SetPosition(path.PointAt(_distance));
    if (faceForward && path.Length() > 0) {
        GetTransform()->SetRotation(Quaternion::LookRotation(path.DirectionAt(_distance)));
    }
    if (_distance >= path.Length()) {
        // Set before the event, so a handler that calls SetSpline or SetDistance starts the
        // follower again.
        _finished = true;
        // The copy keeps the argument valid while a handler replaces _spline.
        pathFinished.Raise(Ref<Spline>(_spline));
    }
}

} // namespace Velder
