#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/component.h"

namespace Tessaro::GUIAnimation {

class Animation;

/// Seconds of the whole animation, or a fraction of the parent step's span.
enum class AnimTimeMode { Global, Local };

/// What has a place in an animation's time.
class IStep {
public:
    virtual ~IStep() = default;

    virtual float GetStartTime(AnimTimeMode mode) const = 0;
    virtual void SetStartTime(float time, AnimTimeMode mode) = 0;
    virtual float GetEndTime(AnimTimeMode mode) const = 0;
    virtual void SetEndTime(float time, AnimTimeMode mode) = 0;
    virtual float GetDuration(AnimTimeMode mode) const = 0;
    virtual void SetDuration(float duration, AnimTimeMode mode) = 0;
    virtual void Invert(bool invertTime) = 0;
};

/// A node of an animation's tree of steps. Its times are fractions of its parent's span; only the root's are seconds.
/// Steps are components, so the tree is edited by adding and removing them.
class Step : public Velder::Component, public IStep {
public:
    static void Describe(Velder::TypeBuilder<Step>& type);

    float GetStartTime(AnimTimeMode mode) const override;
    void SetStartTime(float time, AnimTimeMode mode) override;
    float GetEndTime(AnimTimeMode mode) const override;
    void SetEndTime(float time, AnimTimeMode mode) override;
    float GetDuration(AnimTimeMode mode) const override;
    void SetDuration(float duration, AnimTimeMode mode) override;
    /// Mirrors it inside its parent's span, keeping its length; the root is never moved.
    void Invert(bool invertTime) override;

    /// A fraction of this step's span in seconds, through every ancestor up to the root.
    float NormalizedToAbsoluteTime(float iTime) const;
    /// Seconds as a fraction of the parent's span.
    float AbsoluteToNormalizedTime(float iAbsoluteTime) const;
    void ScaleTime(float scale);
    bool IsEnabledInHierarchy() const;

    virtual const std::string& StepName() { return _stepName; }
    virtual void SetStepName(const std::string& name) { _stepName = name; }

    /// Reads the step's part of the tree from the scene again.
    virtual void Refresh() = 0;
    /// Cleans up what it made, before its component goes.
    virtual void OnRemoved() = 0;
    /// Below 0.5 the target's values become the start values, from 0.5 the end values.
    virtual void SaveValuesAt(float localTimeNormalized) = 0;
    virtual void SaveValues();
    virtual void OnCreated();
    /// Times, lane, name, enabled flag, animation and colour; not the parent.
    virtual void Copy(Step& other);
    virtual void Init(const Velder::Ref<GUIAnimation::Animation>& animation, const Velder::Ref<Step>& parent);

    float StartTime() const { return _startTime; }
    float EndTime() const { return _endTime; }
    int Slot() const { return _slot; }
    void SetSlot(int timelineIdx) { _slot = timelineIdx; }
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
    Velder::Color EditorColor() const { return _editorColor; }
    void SetEditorColor(Velder::Color color) { _editorColor = color; }
    Velder::Ref<GUIAnimation::Animation> Animation() const { return _animation; }
    void SetAnimation(const Velder::Ref<GUIAnimation::Animation>& animation) { _animation = animation; }
    Velder::Ref<Step> Parent() const { return _parent; }

protected:
    float _startTime = 0;
    float _endTime = 1;
    int _slot = 0;
    std::string _stepName = "Step";
    bool _isEnabled = true;
    Velder::Color _editorColor = Velder::Color::White;
    Velder::Weak<GUIAnimation::Animation> _animation;
    Velder::Weak<Step> _parent;
};

} // namespace Tessaro::GUIAnimation
