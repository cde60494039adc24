#pragma once

#include "engine/core/maths/quaternion.h"
#include "framework/ui/animation/anchors/anchor_utility.h"
#include "framework/ui/animation/effects/effect.h"
#include "framework/ui/animation/effects/step_monitor.h"

namespace Tessaro::GUIAnimation {

/// An effect whose start and end are the places of two pivots, which can be anchored to the layout.
class IPositionable {
public:
    virtual ~IPositionable() = default;

    virtual const AnchorProperties& StartAnchor() const = 0;
    virtual void SetStartAnchor(const AnchorProperties& anchor) = 0;
    virtual const AnchorProperties& EndAnchor() const = 0;
    virtual void SetEndAnchor(const AnchorProperties& anchor) = 0;
    virtual AnchorMode AnchorsMode() const = 0;
    virtual void SetAnchorsMode(AnchorMode mode) = 0;
    virtual bool IsLocal() const = 0;
    virtual void SetIsLocal(bool isLocal) = 0;
    virtual void SetAnchors() = 0;
};

/// Moves a target from one pivot to another; the pivots are hidden children of the effect's entity, so that they can
/// stay anchored to a side of the screen on every screen size. A `TransformEffect` also scales and turns.
class PositionEffect : public BlendEffect, public IPositionable {
public:
    static void Describe(Velder::TypeBuilder<PositionEffect>& type);

    class TargetValueMonitor final : public StepMonitor {
    public:
        void Backup() override;
        bool HasChanged() override;

        Velder::Vector3 Position;
    };

    const AnchorProperties& StartAnchor() const override { return _startAnchor; }
    void SetStartAnchor(const AnchorProperties& anchor) override { _startAnchor = anchor; }
    const AnchorProperties& EndAnchor() const override { return _endAnchor; }
    void SetEndAnchor(const AnchorProperties& anchor) override { _endAnchor = anchor; }
    AnchorMode AnchorsMode() const override { return _anchorMode; }
    void SetAnchorsMode(AnchorMode mode) override { _anchorMode = mode; }
    bool IsLocal() const override { return _isLocal; }
    /// Converts the pivots, so that they keep describing the same places.
    void SetIsLocal(bool isLocal) override;
    void SetAnchors() override;
    /// The pivots keep their anchors until they are anchored again.
    void RemoveAnchors() {}

    const Velder::Ref<Velder::Transform>& StartValue() const { return _startValue; }
    const Velder::Ref<Velder::Transform>& EndValue() const { return _endValue; }

    void OnBlend(float blend) override;
    void SetOrCreateDefaultValues() override;
    void SaveValuesAt(float localTimeNormalized) override;
    void SaveValues() override;
    /// From the target's place to that place moved by the delta, which must be in the effect's own space.
    void SetMovementDelta(Velder::Vector3 deltaPostion, bool deltaInWorldSpace);
    void SetMovementTo(const Velder::Ref<Velder::Transform>& end);
    void SetTransform(float localTimeNorm, const Velder::Ref<Velder::Transform>& trans);
    void Invert(bool invertTime) override;
    void Copy(Step& other) override;
    void CopyActionValues(Effect& other) override;
    void CopySharedValues(Effect& other) override;
    void OnRemoved() override;
    Velder::Ref<StepMonitor> CreateTargetMonitor() override;
    void Init(const Velder::Ref<GUIAnimation::Animation>& animation, const Velder::Ref<Step>& parent) override;

protected:
    /// Whether the pivots carry the scale and the rotation besides the position.
    virtual bool TransfersScaleAndRotation() const { return false; }
    /// The target's position in the effect's space.
    Velder::Vector3 TargetPosition() const;
    Velder::Vector3 PivotPosition(const Velder::Transform& pivot) const;
    void SetPivotPosition(Velder::Transform& pivot, Velder::Vector3 position) const;
    /// Gives the pivot the target's values.
    void Capture(Velder::Transform& pivot);
    void TakeValues(Velder::Transform& pivot, const Velder::Transform& from) const;
    void SetAnchorAt(float which);

    AnchorProperties _startAnchor;
    AnchorProperties _endAnchor;
    AnchorMode _anchorMode = AnchorMode::Disabled;
    bool _isLocal = false;
    Velder::Ref<Velder::Transform> _startValue;
    Velder::Ref<Velder::Transform> _endValue;

private:
    Velder::Ref<Velder::Transform> CreatePivot(const std::string& suffix);
    // The pivots carry their own anchors, so neither the pivots nor the target have any to update or drop.
    void DoUpdateAnchors() {}
    void DoRemoveTargetAnchors() {}
};

/// A position effect that also scales and turns its target, each of which can be frozen.
class TransformEffect final : public PositionEffect {
public:
    static void Describe(Velder::TypeBuilder<TransformEffect>& type);

    class TargetValueMonitor final : public StepMonitor {
    public:
        void Backup() override;
        bool HasChanged() override;

        Velder::Vector3 Position;
        Velder::Vector3 Scale;
        Velder::Quaternion Rotation;
    };

    void OnBlend(float blend) override;
    void CopyActionValues(Effect& other) override;
    Velder::Ref<StepMonitor> CreateTargetMonitor() override;

    bool FreezePosition = false;
    bool FreezeRotation = false;
    bool FreezeScale = false;

private:
    bool TransfersScaleAndRotation() const override { return true; }
};

} // namespace Tessaro::GUIAnimation
