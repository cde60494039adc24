/*
 * Between server updates this slides a client object along at the server's last speed and turns it
 * towards the server's last rotation. OnServerTransform takes each update, decides through
 * CanSmooth whether to glide or jump, and leaves a direction and a speed behind, which Update then
 * applies frame by frame. _iterationCount links the two: Update does nothing before the first
 * server update, and the second is the earliest that can glide. Init has to run before OnAwake,
 * which squares the distance limit that CanSmooth compares against.
 */
#include "framework/multiplayer/interpolation/constant_speed_network_interpolate.h"

#include "engine/core/exception.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/time/game_time.h"
#include "framework/multiplayer/entities/network_velder_entity.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/multiplayer/views/velder_view_behaviour.h"
#include "framework/simulation/physics/physics_value_extensions.h"

#include <algorithm>

namespace Tessaro::Multiplayer {

using Host::JVector;
using Velder::Ref;

namespace {

// Ignores the height difference and skips the square root, so limits compared with it must be
// squared too: an offset of (3, 50, 4) gives 25.
float HorizontalDistanceSQ(const JVector& a, const JVector& b) {
    return PhysicsValues::SquaredLength(JVectorExtensions::ZeroYValue(a - b));
}

} // namespace

Ref<ConstantSpeedNetworkInterpolate> ConstantSpeedNetworkInterpolate::Init(Ref<Utils::IGameTime> gameTime,
                                                                           double maxDistance,
                                                                           bool hideIfNotInterpolation,
                                                                           double rotationLerpSpeed) {
    _gameTime = std::move(gameTime);
    _maxDistance = maxDistance;
    _hideIfNotInterpolation = hideIfNotInterpolation;
    _rotationLerpSpeed = rotationLerpSpeed;
    _enable = true;
    // Progress is cleared here because Clone may call Init on an instance taken from the pool.
    _iterationCount = 0;
    _dir = {};
    _canSmooth = false;
    return Ref<ConstantSpeedNetworkInterpolate>(this);
}

void ConstantSpeedNetworkInterpolate::SetVelderEntity(const Ref<NetworkVelderEntity>& go) {
    NetworkBehaviour::SetVelderEntity(go);
    _iterationCount = 0;
}

void ConstantSpeedNetworkInterpolate::OnAwake() {
    _maxDistanceSQ = _maxDistance * _maxDistance;
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    const auto viewBehaviour = owner ? owner->GetBehaviour<VelderViewBehaviour>() : nullptr;
    if (!viewBehaviour) {
        throw Velder::InvalidOperationException("An interpolated object needs a view behaviour.");
    }
    const auto view = viewBehaviour->GetOrInstantiateView();
    _viewModel = nullptr;
    if (view) {
        const auto viewTransform = view->GetTransform();
        _viewModel = viewTransform->ChildCount() > 0 ? viewTransform->Child(0) : viewTransform;
    }
    RefreshVisibility();
}

bool ConstantSpeedNetworkInterpolate::CanSmooth(const Transform& t) const {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    // The distance is measured from where the object stands now, not from the previous server
    // position, so drift gathered while gliding counts towards the limit.
    return _enable && _iterationCount >= MinIterationCount && owner &&
           HorizontalDistanceSQ(t.Position, owner->Transform->Position) <= _maxDistanceSQ && _serverTimeStamp > 0;
}

void ConstantSpeedNetworkInterpolate::OnServerTransform(const Ref<Transform>& t, float serverTimestamp) {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    if (!owner) {
        return;
    }
    Transform& placement = *owner->Transform;
    _serverTimeStamp = serverTimestamp;
    _canSmooth = CanSmooth(*t);
    if (_canSmooth) {
        // _serverPos still holds the previous update's position, so it must not be overwritten
        // before the speed and the start check below have used it.
        const float moved = std::sqrt(PhysicsValues::SquaredLength(t->Position - _serverPos));
        _serverSpeed = 0;
        if (moved > Epsilon) {
            _canSmooth = CanSmooth(*t);
            if (_canSmooth) {
                // The serverTimestamp argument is the divisor, so it acts as the duration of the
                // move: 2 units with a value of 0.1 give a speed of 20. CanSmooth has already
                // ruled out zero and negative values.
                _serverSpeed = static_cast<float>(moved / _serverTimeStamp);
                const JVector towards = t->Position - placement.Position;
                // Aiming from the object's own position steers out earlier drift. Epsilon is
                // compared with a squared length here, so a gap below about 0.01 gives a zero
                // direction instead of normalizing a tiny vector.
                _dir = PhysicsValues::SquaredLength(towards) > Epsilon ? JVector::Normalize(towards) : JVector{};
            }
        }
    }
    if (_canSmooth) {
        // An object far behind the server's previous position starts from there.
        if (PhysicsValues::SquaredLength(placement.Position - _serverPos) > MaxStartPositionErrorSQ) {
            placement.Position = _serverPos;
        }
    } else {
        ResetToCurrentTransform(*t);
    }
    _serverPos = t->Position;
    _serverRotation = t->Rotation;
    placement.Scale = t->Scale;
    // Counted after CanSmooth, so the first update sees 0 and jumps, and before RefreshVisibility,
    // which shows a hidden model from the second update on.
    ++_iterationCount;
    RefreshVisibility();
}

void ConstantSpeedNetworkInterpolate::OnNewObject(const Ref<Transform>& t) {
    _serverPos = t->Position;
    _serverRotation = t->Rotation;
}

// Zero speed alone stops the glide, as _dir keeps its old value. Rotation is not set here; it goes
// on turning gradually.
void ConstantSpeedNetworkInterpolate::ResetToCurrentTransform(const Transform& t) {
    _serverPos = t.Position;
    if (const Ref<NetworkVelderEntity> owner = VelderEntity()) {
        owner->Transform->Position = t.Position;
    }
    _serverSpeed = 0;
}

void ConstantSpeedNetworkInterpolate::Update(float dt) {
    _enable = _enable && InterpolationSettings::Enable;
    if (_iterationCount > 0) {
        if (_enable) {
            InterpolatePosition(dt);
        }
        // Rotation keeps turning even when _enable is false; position then changes only through
        // the jumps in OnServerTransform.
        InterpolateRotation(dt);
    }
}

void ConstantSpeedNetworkInterpolate::InterpolatePosition(float dt) {
    if (const Ref<NetworkVelderEntity> owner = VelderEntity()) {
        owner->Transform->Position = owner->Transform->Position + _dir * (_serverSpeed * dt);
    }
}

void ConstantSpeedNetworkInterpolate::InterpolateRotation(float dt) {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    if (!owner) {
        return;
    }
    const double rate = _rotationLerpSpeed > 0 ? _rotationLerpSpeed : InterpolationSettings::RotationLerpSpeed;
    // At the default rate of 13, a frame of 0.016 turns 0.208 of the remaining way. A frame of 0.1
    // would give 1.3, and the clamp to 1 stops it from turning past the target.
    const auto amount = static_cast<float>(std::min(1.0, dt * rate));
    Host::JQuaternion turned;
    JQuaternionUtils::Slerp(owner->Transform->Rotation, _serverRotation, amount, turned);
    owner->Transform->Rotation = turned;
}

void ConstantSpeedNetworkInterpolate::RefreshVisibility() {
    if (_hideIfNotInterpolation && _viewModel) {
        _viewModel->Entity()->SetActive(_iterationCount > 1);
    }
}

Ref<Velder::Object> ConstantSpeedNetworkInterpolate::Clone() {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    const auto clone = owner && owner->Context() ? owner->Context()->Pool()->Get<ConstantSpeedNetworkInterpolate>()
                                                 : Velder::Make<ConstantSpeedNetworkInterpolate>();
    // Init sets _enable to true, so the real flags are copied after it. The update count is not
    // copied: the clone's first server update jumps.
    clone->Init(_gameTime, _maxDistance, false, -1);
    clone->_enable = _enable;
    clone->_hideIfNotInterpolation = _hideIfNotInterpolation;
    clone->_rotationLerpSpeed = _rotationLerpSpeed;
    return clone;
}

} // namespace Tessaro::Multiplayer
