/*
 * Builds tweens of transforms, reflected fields and plain callbacks, and starts them through Run,
 * which adds them to the list advanced every frame. Classes that start from the target's present
 * state read it in Begin, which has to come before Apply. Apply then works out each value from
 * that stored start and the progress, not from the value written last, so errors do not pile up.
 * IsRelative is asked in Begin or Apply rather than in a constructor, so callers can still set it
 * on the tween they get back.
 */
#include "engine/tween/tweens.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/members.h"
#include "engine/scene/transform.h"
#include "engine/tween/animated_field.h"

#include <algorithm>
#include <cmath>

namespace Velder {
namespace {

// Has to stay below every real axis index, because RunOnField picks between two axes with
// std::max.
constexpr int AllAxes = -1;

/// One of a transform's vectors.
struct Channel {
    Vector3 (Transform::*get)() const;
    void (Transform::*set)(Vector3);
};

// Tweens keep a reference to one of these four, not a copy, so a Channel passed to them has to
// outlive them, as these constants do.
constexpr Channel WorldPosition{&Transform::Position, &Transform::SetPosition};
constexpr Channel LocalPosition{&Transform::LocalPosition, &Transform::SetLocalPosition};
constexpr Channel LocalScale{&Transform::LocalScale, &Transform::SetLocalScale};
constexpr Channel LocalAngles{&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles};

/// Lands exactly on both ends.
float Blend(float from, float to, float progress, bool snap) {
    // The end is returned as it is, since interpolating in floats can miss it by a rounding error.
    // Progress outside 0 to 1 is let through, so an ease may overshoot: from 0 to 10 at 1.2 gives
    // 12.
    const float value = progress == 1 ? to : Maths::LerpUnclamped(from, to, progress);
    return snap ? Maths::Round(value) : value;
}

class CallTween final : public Tween {
public:
    // Has no length of its own; DelayedCall puts the whole wait into the delay and the call into
    // OnComplete.
    CallTween() : Tween(0) {}

private:
    void Apply(float) override {}
};

class FloatTween final : public Tween {
public:
    FloatTween(float from, float to, float duration, Callback<float> setter)
        : Tween(duration), _from(from), _to(to), _setter(std::move(setter)) {}

private:
    // The relative end is worked out afresh on each call and `_to` stays an offset: from 5 with
    // `_to` 3 ends at 8.
    void Apply(float progress) override { _setter(Blend(_from, IsRelative() ? _from + _to : _to, progress, Snaps())); }

    float _from;
    float _to;
    Callback<float> _setter;
};

class VectorTween final : public Tween {
public:
    VectorTween(const Ref<Transform>& transform, const Channel& channel, int axis, Vector3 to, float duration)
        : Tween(duration), _transform(transform), _channel(channel), _axis(axis), _to(to) {}

private:
    void Begin() override {
        _from = ((*_transform).*_channel.get)();
        if (IsRelative()) {
            // Turns the offset into an absolute end, which Apply relies on. A second Begin on the
            // same tween would add the start again.
            _to += _from;
        }
    }

    void Apply(float progress) override {
        Transform& transform = *_transform;
        // With a single axis the present vector is read back first, so the other two keep what
        // another tween or script gave them this frame. With all axes every component is
        // overwritten, so the read is spared.
        Vector3 value = _axis == AllAxes ? Vector3() : (transform.*_channel.get)();
        for (int axis = 0; axis < 3; ++axis) {
            if (_axis == AllAxes || _axis == axis) {
                value[axis] = Blend(_from[axis], _to[axis], progress, Snaps());
            }
        }
        (transform.*_channel.set)(value);
    }

    Weak<Transform> _transform;
    const Channel& _channel;
    int _axis;
    Vector3 _from;
    Vector3 _to;
};

class RotationTween final : public Tween {
public:
    RotationTween(const Ref<Transform>& transform, bool local, Vector3 angles, float duration)
        : Tween(duration), _transform(transform), _local(local), _angles(angles) {}

private:
    void Begin() override { _from = _local ? _transform->LocalRotation() : _transform->Rotation(); }

    void Apply(float progress) override {
        // A relative turn scales the angles before making the quaternion, so whole turns survive:
        // 720 degrees at progress 0.25 is a turn of 180. Slerp between two orientations could not
        // tell 720 degrees from none.
        const Quaternion rotation = IsRelative()
                                        ? _from * Quaternion::Euler(_angles * progress)
                                        : Quaternion::SlerpUnclamped(_from, Quaternion::Euler(_angles), progress);
        _local ? _transform->SetLocalRotation(rotation) : _transform->SetRotation(rotation);
    }

    Weak<Transform> _transform;
    bool _local;
    Vector3 _angles;
    Quaternion _from;
};

class FieldTween final : public Tween {
public:
    FieldTween(const Ref<Object>& object, AnimatedField field, Vector4 to, float duration)
        : Tween(duration), _object(object), _field(field), _to(to) {}

private:
    void Begin() override {
        // `_field` refers to the object's data, so neither Begin nor Apply touches it once the
        // weak reference is empty. This also covers a tween started on a null target.
        if (_object) {
            _from = _field.field->GetNumbers(_field.instance);
            _to = IsRelative() ? _from + _to : _to;
        }
    }

    void Apply(float progress) override {
        if (!_object) {
            return;
        }
        // Reads all four numbers and replaces only the animated ones, so fading through one axis
        // of a color leaves the others as they are.
        Vector4 value = _field.field->GetNumbers(_field.instance);
        for (int axis = 0; axis < 4; ++axis) {
            if (_field.axis == AllAxes || _field.axis == axis) {
                NumberAt(value, axis) = Blend(NumberAt(_from, axis), NumberAt(_to, axis), progress, Snaps());
            }
        }
        _field.field->SetNumbers(_field.instance, value);
    }

    Weak<Object> _object;
    AnimatedField _field;
    Vector4 _from;
    Vector4 _to;
};

class PunchTween final : public Tween {
public:
    // The count of half-waves is whole, which brings the sine back to zero at progress 1, and at
    // least 2, so there is a swing out and one back. A vibrato of 10 over 0.5 seconds gives 5.
    PunchTween(const Ref<Transform>& transform, const Channel& channel, Vector3 punch, float duration, int vibrato,
               float elasticity)
        : Tween(duration),
          _transform(transform),
          _channel(channel),
          _punch(punch),
          _swings(std::max(2, Maths::ToInt(vibrato * duration))),
          _elasticity(elasticity) {}

private:
    void Begin() override { _rest = ((*_transform).*_channel.get)(); }

    void Apply(float progress) override {
        // The first peak keeps the full punch and the fading is measured from there. With 5 swings
        // it lies at progress 0.1, where strength is 0.9 / 0.9 = 1 and the sine is 1. Before it
        // the quotient exceeds 1 and is clamped; at progress 1 it is 0.
        const float firstPeak = 0.5f / _swings;
        const float strength = Maths::Clamp01((1 - progress) / (1 - firstPeak));
        // Negative values are the swings to the far side of rest, the only ones that elasticity
        // scales: with 0.5, a swing of -0.8 becomes -0.4.
        const float swing = std::sin(progress * _swings * Maths::Pi) * strength;
        ((*_transform).*_channel.set)(_rest + _punch * (swing < 0 ? swing * _elasticity : swing));
    }

    Weak<Transform> _transform;
    const Channel& _channel;
    Vector3 _punch;
    int _swings;
    float _elasticity;
    Vector3 _rest;
};

class PathTween final : public Tween {
public:
    PathTween(const Ref<Transform>& transform, bool local, std::vector<Vector3> waypoints, float duration,
              PathOptions options)
        : Tween(duration), _transform(transform), _local(local), _waypoints(std::move(waypoints)), _options(options) {}

private:
    void Begin() override {
        const Vector3 start = _local ? _transform->LocalPosition() : _transform->Position();
        // Offsets all count from the start, not from the waypoint before: from x = 5, waypoints at
        // 1 and 3 become 6 and 8. This has to precede the distance check, which compares absolute
        // points.
        if (IsRelative()) {
            for (Vector3& waypoint : _waypoints) {
                waypoint += start;
            }
        }
        // The path has to begin where the transform stands, or it would jump on the first step. A
        // first waypoint within 0.001 of the start serves as the start itself, which avoids a
        // segment of almost no length.
        if (_waypoints.empty() || Vector3::Distance(_waypoints.front(), start) > 1e-3f) {
            _waypoints.insert(_waypoints.begin(), start);
        }
        _path = CurvePath(std::move(_waypoints), _options.type, _options.closed, _options.resolution);
    }

    void Apply(float progress) override {
        const float distance = progress * _path.Length();
        const Vector3 point = _path.PointAt(distance);
        _local ? _transform->SetLocalPosition(point) : _transform->SetPosition(point);
        // A path without length has no direction to face, so the rotation is left alone.
        if (_options.orientation == PathOrientation::ToPath && _path.Length() > 0) {
            // `lookAhead` is a share of the whole path: 0.05 on a path 20 long looks 1 unit ahead.
            Face(_path.DirectionAt(distance, _options.lookAhead * _path.Length()));
        }
    }

    void Face(Vector3 direction) {
        // The heading counts from the x axis, so up is 90 degrees. TopDown2D takes off 90, which
        // leaves art that faces up unrotated when it moves up; the last case suits art that faces
        // right.
        const float heading = std::atan2(direction.y, direction.x) * Maths::RadToDeg;
        Vector3 angles = _options.mode == PathMode::Full3D      ? Quaternion::LookRotation(direction).EulerAngles()
                         : _options.mode == PathMode::TopDown2D ? Vector3(0, 0, heading - 90)
                                                                : Vector3(0, 0, heading);
        if (_options.lockRotation != AxisLock::None) {
            // Relies on AxisLock listing its axes in a row from X, so that X gives 0. The locked
            // angle is read in the same space in which the angles are written below.
            const int axis = static_cast<int>(_options.lockRotation) - static_cast<int>(AxisLock::X);
            angles[axis] = (_local ? _transform->LocalEulerAngles() : _transform->EulerAngles())[axis];
        }
        _local ? _transform->SetLocalEulerAngles(angles) : _transform->SetEulerAngles(angles);
    }

    Weak<Transform> _transform;
    bool _local;
    std::vector<Vector3> _waypoints;
    PathOptions _options;
    CurvePath _path;
};

// Makes the target the tween's own Target as well, which is what KillAllOf and IsTweening compare.
template <class T, class Target, class... Args>
Ref<Tween> RunOn(const Ref<Target>& target, Args&&... args) {
    return Tweens::Run(Make<T>(target, std::forward<Args>(args)...))->SetTarget(target);
}

// A callback without an owner leaves the tween without a target, so KillAllOf cannot find it.
Ref<Tween> RunOwned(const Ref<Tween>& tween, const Weak<Object>& owner) {
    return owner.Identity() ? Tweens::Run(tween)->SetTarget(owner) : Tweens::Run(tween);
}

Ref<Tween> RunOnField(const Ref<Object>& target, std::string_view name, int axis, Vector4 to, float duration) {
    AnimatedField field;
    if (target) {
        field = AnimatedField::Find(*target, name);
        // A wrong name throws here, at the call, rather than in a later frame. A null target skips
        // the lookup and gives a tween that changes nothing.
        if (!field || field.field->NumberCount() == 0) {
            throw ArgumentException(target->GetType().Name() + " has no field of numbers named " + std::string(name));
        }
        // A definite axis wins over AllAxes, whichever side names it: a field found with axis 3
        // and a request for -1 give 3, and a field with -1 and a request for 1 give 1.
        field.axis = std::max(field.axis, axis);
    }
    return RunOn<FieldTween>(target, field, to, duration);
}

} // namespace

namespace Tweens {

Ref<Tween> Float(float from, float to, float duration, Callback<float> setter) {
    return RunOwned(Make<FloatTween>(from, to, duration, setter), setter.Owner());
}

Ref<Tween> DelayedCall(float seconds, Callback<> callback) {
    return RunOwned(Make<CallTween>(), callback.Owner())->SetDelay(seconds)->OnComplete(callback);
}

Ref<Sequence> NewSequence() {
    // Run returns the base type, so the reference is cast back to let the caller add to the
    // sequence.
    return Run(Make<Sequence>()).As<Sequence>();
}

Ref<Tween> Move(const Ref<Transform>& target, Vector3 to, float duration) {
    return RunOn<VectorTween>(target, WorldPosition, AllAxes, to, duration);
}

Ref<Tween> MoveAxis(const Ref<Transform>& target, int axis, float to, float duration) {
    // `to` fills all three components because VectorTween reads the end by axis index; the two
    // others are never used.
    return RunOn<VectorTween>(target, WorldPosition, axis, Vector3::One * to, duration);
}

Ref<Tween> LocalMove(const Ref<Transform>& target, Vector3 to, float duration) {
    return RunOn<VectorTween>(target, LocalPosition, AllAxes, to, duration);
}

Ref<Tween> LocalMoveAxis(const Ref<Transform>& target, int axis, float to, float duration) {
    return RunOn<VectorTween>(target, LocalPosition, axis, Vector3::One * to, duration);
}

Ref<Tween> AnchoredMove(const Ref<Transform>& target, Vector2 to, float duration) {
    return RunOnField(target, "position", AllAxes, {to.x, to.y}, duration);
}

Ref<Tween> AnchoredMoveAxis(const Ref<Transform>& target, int axis, float to, float duration) {
    // Both numbers hold `to`, so that axis 0 and axis 1 each find it at their own index.
    return RunOnField(target, "position", axis, {to, to}, duration);
}

Ref<Tween> Scale(const Ref<Transform>& target, Vector3 to, float duration) {
    return RunOn<VectorTween>(target, LocalScale, AllAxes, to, duration);
}

Ref<Tween> ScaleAxis(const Ref<Transform>& target, int axis, float to, float duration) {
    return RunOn<VectorTween>(target, LocalScale, axis, Vector3::One * to, duration);
}

Ref<Tween> Rotate(const Ref<Transform>& target, Vector3 to, float duration) {
    return RunOn<RotationTween>(target, false, to, duration);
}

Ref<Tween> LocalRotate(const Ref<Transform>& target, Vector3 to, float duration) {
    return RunOn<RotationTween>(target, true, to, duration);
}

Ref<Tween> Tint(const Ref<Component>& target, Color to, float duration) {
    return RunOnField(target, "color", AllAxes, {to.r, to.g, to.b, to.a}, duration);
}

Ref<Tween> Fade(const Ref<Component>& target, float to, float duration) {
    // The alpha may be a field by itself or one number of a color, so every slot holds `to` and
    // the axis found picks one.
    return RunOnField(target, "alpha", AllAxes, {to, to, to, to}, duration);
}

Ref<Tween> Property(const Ref<Object>& target, std::string_view field, Vector4 to, float duration) {
    return RunOnField(target, field, AllAxes, to, duration);
}

Ref<Tween> PunchScale(const Ref<Transform>& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    // PunchTween shapes its own swing and decay from progress. Another ease would bend that time,
    // crowding some swings and stretching others.
    return RunOn<PunchTween>(target, LocalScale, punch, duration, vibrato, elasticity)->SetEase(Ease::Linear);
}

Ref<Tween> PunchPosition(const Ref<Transform>& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return RunOn<PunchTween>(target, LocalPosition, punch, duration, vibrato, elasticity)->SetEase(Ease::Linear);
}

Ref<Tween> PunchRotation(const Ref<Transform>& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return RunOn<PunchTween>(target, LocalAngles, punch, duration, vibrato, elasticity)->SetEase(Ease::Linear);
}

Ref<Tween> Path(const Ref<Transform>& target, std::vector<Vector3> waypoints, float duration, PathOptions options) {
    return RunOn<PathTween>(target, false, std::move(waypoints), duration, options);
}

Ref<Tween> LocalPath(const Ref<Transform>& target, std::vector<Vector3> waypoints, float duration,
                     PathOptions options) {
    return RunOn<PathTween>(target, true, std::move(waypoints), duration, options);
}

} // namespace Tweens
} // namespace Velder
