/*
 * Moves a target between two pivot transforms, and in `TransformEffect` scales and turns it as
 * well. Saving, copying and inverting write to the pivots, and `OnBlend` reads them afresh each
 * time, so the path follows a pivot that the layout moves. `_isLocal` chooses the space in which
 * target and pivots are compared. Whatever moves a pivot must set its anchors afterwards, so that
 * they are worked out for its new place.
 */
#include "framework/ui/animation/effects/blend/positional_effects.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace Tessaro::GUIAnimation {

using namespace Velder;

void PositionEffect::Describe(TypeBuilder<PositionEffect>& type) {
    type.Field("_startAnchor", &PositionEffect::_startAnchor);
    type.Field("_endAnchor", &PositionEffect::_endAnchor);
    type.Field("_anchorMode", &PositionEffect::_anchorMode);
    type.Field("_isLocal", &PositionEffect::_isLocal);
    type.Field("_startValue", &PositionEffect::_startValue);
    type.Field("_endValue", &PositionEffect::_endValue);
}
VELDER_REGISTER(PositionEffect);
VELDER_REGISTER(PositionEffect::TargetValueMonitor);

void TransformEffect::Describe(TypeBuilder<TransformEffect>& type) {
    type.Field("_freezePosition", &TransformEffect::FreezePosition);
    type.Field("_freezeRotation", &TransformEffect::FreezeRotation);
    type.Field("_freezeScale", &TransformEffect::FreezeScale);
}
VELDER_REGISTER(TransformEffect);
VELDER_REGISTER(TransformEffect::TargetValueMonitor);

// Places

Vector3 PositionEffect::TargetPosition() const {
    // The callers check `_target` beforehand.
    return _isLocal ? _target->LocalPosition() : _target->Position();
}

Vector3 PositionEffect::PivotPosition(const Transform& pivot) const {
    return _isLocal ? pivot.LocalPosition() : pivot.Position();
}

void PositionEffect::SetPivotPosition(Transform& pivot, Vector3 position) const {
    if (_isLocal) {
        pivot.SetLocalPosition(position);
    } else {
        pivot.SetPosition(position);
    }
}

void PositionEffect::Capture(Transform& pivot) {
    // In local space the numbers are copied, not the place: a target at local (10, 0, 0) gives a
    // pivot at local (10, 0, 0), even under another parent. `OnBlend` hands the same numbers back
    // to the target.
    SetPivotPosition(pivot, TargetPosition());
    if (TransfersScaleAndRotation()) {
        pivot.SetLocalScale(_target->LocalScale());
        pivot.SetRotation(_target->Rotation());
    }
}

void PositionEffect::TakeValues(Transform& pivot, const Transform& from) const {
    // Takes the world position whatever `_isLocal` says, unlike `Capture`. For two pivots under
    // one parent it comes to the same thing.
    pivot.SetPosition(from.Position());
    if (TransfersScaleAndRotation()) {
        pivot.SetLocalScale(from.LocalScale());
        pivot.SetRotation(from.Rotation());
    }
}

void PositionEffect::OnBlend(float blend) {
    if (!_target || !_startValue || !_endValue) {
        return;
    }
    // Not clamped, so that easings such as OutBack can overshoot: from x 0 to x 100, a blend of
    // 1.1 gives 110.
    const Vector3 position = Vector3::LerpUnclamped(PivotPosition(*_startValue), PivotPosition(*_endValue), blend);
    if (_isLocal) {
        _target->SetLocalPosition(position);
    } else {
        _target->SetPosition(position);
    }
}

void TransformEffect::OnBlend(float blend) {
    if (!_target || !_startValue || !_endValue) {
        return;
    }
    // A frozen part is not written at all, so it keeps whatever value the target has, not the
    // start value.
    if (!FreezePosition) {
        PositionEffect::OnBlend(blend);
    }
    if (!FreezeScale) {
        _target->SetLocalScale(Vector3::LerpUnclamped(_startValue->LocalScale(), _endValue->LocalScale(), blend));
    }
    if (!FreezeRotation) {
        // Rotation is blended in world space and scale in local space whatever `_isLocal` says,
        // matching what `Capture` stores.
        _target->SetRotation(Quaternion::SlerpUnclamped(_startValue->Rotation(), _endValue->Rotation(), blend));
    }
}

// Pivots

Ref<Transform> PositionEffect::CreatePivot(const std::string& suffix) {
    // A step named "Show" gets the pivots "Show_start" and "Show_end".
    const Ref<RectTransform> pivot = AnchorUtility::CreatePivotTransform(StepName() + suffix);
    pivot->SetParent(GetTransform(), false);
    return pivot;
}

void PositionEffect::SetOrCreateDefaultValues() {
    if (!_startValue) {
        _startValue = CreatePivot("_start");
    }
    if (!_endValue) {
        _endValue = CreatePivot("_end");
    }
    if (_target) {
        // Both ends take the target's present values, so the effect holds it still until one of
        // them is changed.
        SaveValuesAt(0);
        SaveValuesAt(1);
    }
}

void PositionEffect::Init(const Ref<GUIAnimation::Animation>& animation, const Ref<Step>& parent) {
    BlendEffect::Init(animation, parent);
    // An effect written as data without pivots stands still rather than doing nothing.
    if (_target && (!_startValue || !_endValue)) {
        SetOrCreateDefaultValues();
    }
}

void PositionEffect::SaveValuesAt(float localTimeNormalized) {
    if (!_target) {
        return;
    }
    // Anything below 0.5 means the start, the rest the end: 0.49 is the start and 0.5 the end.
    // `SetAnchorAt` and `SetTransform` split in the same way.
    const Ref<Transform>& pivot = localTimeNormalized < 0.5f ? _startValue : _endValue;
    if (pivot) {
        Capture(*pivot);
        SetAnchorAt(localTimeNormalized);
    }
}

void PositionEffect::SaveValues() {
    if (_target && _startValue && _endValue) {
        Capture(*_startValue);
        Capture(*_endValue);
    }
    SetAnchors();
}

void PositionEffect::SetAnchors() {
    if (_startValue && _endValue) {
        SetAnchorAt(0);
        SetAnchorAt(1);
    }
}

void PositionEffect::SetAnchorAt(float which) {
    const bool start = which < 0.5f;
    const Ref<Transform>& pivot = start ? _startValue : _endValue;
    AnchorProperties& anchor = start ? _startAnchor : _endAnchor;
    // `Disabled` leaves the pivot's anchors as they are, and the stored ones too.
    if (!pivot || _anchorMode == AnchorMode::Disabled) {
        return;
    }
    if (_anchorMode == AnchorMode::Custom) {
        // In `Custom` mode the stored anchors are the input and are put on the pivot. In the other
        // modes below they are the output: the mode decides, and the result is stored.
        AnchorUtility::SetAnchors(pivot, nullptr, anchor.AnchorMin, anchor.AnchorMax, false);
        return;
    }
    const AnchorUtility::AnchorValues values = AnchorUtility::SetAnchors(pivot, nullptr, _anchorMode, false);
    anchor.AnchorMin = values[0];
    anchor.AnchorMax = values[1];
}

void PositionEffect::SetIsLocal(bool isLocal) {
    // Without a target there is nothing to convert with, and only the flag changes.
    if (isLocal != _isLocal && _target) {
        const Vector3 kept = _target->Position();
        for (const Ref<Transform>& pivot : {_startValue, _endValue}) {
            if (!pivot) {
                continue;
            }
            if (isLocal) {
                // The target serves as the converter, because local numbers count from its parent
                // and not from the pivot's. With that parent at world x 100, unscaled and
                // unturned, a pivot at world x 150 gets local x 50.
                _target->SetPosition(pivot->Position());
                pivot->SetLocalPosition(_target->LocalPosition());
            } else {
                _target->SetLocalPosition(pivot->LocalPosition());
                pivot->SetPosition(_target->Position());
            }
        }
        // The loop has moved the target from pivot to pivot, so it is put back where it was.
        _target->SetPosition(kept);
    }
    _isLocal = isLocal;
}

void PositionEffect::SetMovementDelta(Vector3 deltaPostion, bool deltaInWorldSpace) {
    // True when the spaces differ: a world delta for a local effect, or a local delta for a world
    // one. It throws before any pivot has moved.
    if (deltaInWorldSpace == _isLocal) {
        throw NotSupportedException("A movement delta in the other space is not implemented");
    }
    if (!_target || !_startValue || !_endValue) {
        return;
    }
    const Vector3 from = TargetPosition();
    SetPivotPosition(*_startValue, from);
    SetPivotPosition(*_endValue, from + deltaPostion);
    SetAnchors();
}

void PositionEffect::SetMovementTo(const Ref<Transform>& end) {
    if (!_target || !end || !_startValue || !_endValue) {
        return;
    }
    SetPivotPosition(*_startValue, TargetPosition());
    // Only the position is taken, so moving `end` later does not change the path. For a local
    // effect it is read relative to `end`'s own parent.
    SetPivotPosition(*_endValue, _isLocal ? end->LocalPosition() : end->Position());
    SetAnchors();
}

void PositionEffect::SetTransform(float localTimeNorm, const Ref<Transform>& trans) {
    const Ref<Transform>& pivot = localTimeNorm < 0.5f ? _startValue : _endValue;
    if (pivot && trans) {
        TakeValues(*pivot, *trans);
    }
    SetAnchors();
}

void PositionEffect::Invert(bool invertTime) {
    BlendEffect::Invert(invertTime);
    if (!_startValue || !_endValue) {
        return;
    }
    // Kept aside because `TakeValues` overwrites the start pivot before the end pivot gets these
    // values.
    const Vector3 position = _startValue->Position();
    const Vector3 scale = _startValue->LocalScale();
    const Quaternion rotation = _startValue->Rotation();
    TakeValues(*_startValue, *_endValue);
    _endValue->SetPosition(position);
    if (TransfersScaleAndRotation()) {
        _endValue->SetLocalScale(scale);
        _endValue->SetRotation(rotation);
    }
    SetAnchors();
}

void PositionEffect::Copy(Step& other) {
    PositionEffect& same = SameKind(*this, other);
    BlendEffect::Copy(other);
    _startValue = nullptr;
    _endValue = nullptr;
    // New pivots must exist before the values are copied: `CopyActionValues` writes into pivots
    // that are there and skips the copy if one is missing. It also keeps the two effects from
    // sharing pivots.
    SetOrCreateDefaultValues();
    CopyActionValues(same);
}

void PositionEffect::CopyActionValues(Effect& other) {
    PositionEffect& same = SameKind(*this, other);
    _anchorMode = same._anchorMode;
    _startAnchor.Copy(same._startAnchor);
    _endAnchor.Copy(same._endAnchor);
    // Switched before the pivots take their values, because the switch rewrites their positions;
    // done afterwards, it would convert the places just copied.
    SetIsLocal(same._isLocal);
    if (same._startValue && same._endValue && _startValue && _endValue) {
        TakeValues(*_startValue, *same._startValue);
        TakeValues(*_endValue, *same._endValue);
    }
    SetAnchors();
}

void TransformEffect::CopyActionValues(Effect& other) {
    TransformEffect& same = SameKind(*this, other);
    PositionEffect::CopyActionValues(other);
    FreezePosition = same.FreezePosition;
    FreezeRotation = same.FreezeRotation;
    FreezeScale = same.FreezeScale;
}

void PositionEffect::CopySharedValues(Effect& other) {
    PositionEffect& same = SameKind(*this, other);
    _anchorMode = same._anchorMode;
    _startAnchor.Copy(same._startAnchor);
    _endAnchor.Copy(same._endAnchor);
    // The anchor settings and the space are shared, but the places are not: this effect's own
    // pivots are converted and keep their values.
    SetIsLocal(same._isLocal);
    SetAnchors();
}

void PositionEffect::OnRemoved() {
    for (const Ref<Transform>& pivot : {_startValue, _endValue}) {
        if (pivot) {
            // The pivots are entities of their own, so they are destroyed with the effect. The
            // references are cleared below so that later calls find none.
            DestroyImmediate(pivot->Entity());
        }
    }
    _startValue = nullptr;
    _endValue = nullptr;
}

// Monitors

Ref<StepMonitor> PositionEffect::CreateTargetMonitor() {
    return Make<TargetValueMonitor>();
}

Ref<StepMonitor> TransformEffect::CreateTargetMonitor() {
    // Here the name means the monitor nested in `TransformEffect`, which hides the base's, so
    // scale and rotation are watched too.
    return Make<TargetValueMonitor>();
}

void PositionEffect::TargetValueMonitor::Backup() {
    if (Target) {
        Position = Target->Position();
    }
}

bool PositionEffect::TargetValueMonitor::HasChanged() {
    // Compares world positions, so a moved parent counts as a change as well. Without a target
    // nothing has changed.
    return Target && !(Target->Position() == Position);
}

void TransformEffect::TargetValueMonitor::Backup() {
    if (Target) {
        Position = Target->Position();
        Scale = Target->LocalScale();
        Rotation = Target->Rotation();
    }
}

bool TransformEffect::TargetValueMonitor::HasChanged() {
    return Target &&
           (!(Target->Position() == Position) || !(Target->LocalScale() == Scale) || !(Target->Rotation() == Rotation));
}

} // namespace Tessaro::GUIAnimation
