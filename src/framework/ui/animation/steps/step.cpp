/*
 * Converts a step's times between fractions of its parent's span, in which they are stored, and
 * seconds of the whole animation. Global reads climb the weak parent links up to the root, while
 * global writes first divide by the parent's span, so the ancestors' times must be right before a
 * child's are set in seconds. Moving or stretching a parent therefore shifts its descendants in
 * seconds without touching their stored values. Until Init gives it a parent, a step counts as a
 * root and its times are taken as seconds.
 */
#include "framework/ui/animation/steps/step.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/animation/animation.h"

namespace Tessaro::GUIAnimation {

using namespace Velder;

void Step::Describe(TypeBuilder<Step>& type) {
    type.Field("_startTime", &Step::_startTime);
    type.Field("_endTime", &Step::_endTime);
    type.Field("_slot", &Step::_slot);
    type.Field("_stepName", &Step::_stepName);
    type.Field("_isEnabled", &Step::_isEnabled);
    type.Field("_editorColor", &Step::_editorColor);
}
VELDER_REGISTER(Step);

float Step::GetStartTime(AnimTimeMode mode) const {
    const Ref<Step> parent = _parent;
    return mode == AnimTimeMode::Local || !parent ? _startTime : parent->NormalizedToAbsoluteTime(_startTime);
}

float Step::GetEndTime(AnimTimeMode mode) const {
    const Ref<Step> parent = _parent;
    return mode == AnimTimeMode::Local || !parent ? _endTime : parent->NormalizedToAbsoluteTime(_endTime);
}

void Step::SetStartTime(float time, AnimTimeMode mode) {
    _startTime = mode == AnimTimeMode::Global ? AbsoluteToNormalizedTime(time) : time;
}

void Step::SetEndTime(float time, AnimTimeMode mode) {
    _endTime = mode == AnimTimeMode::Global ? AbsoluteToNormalizedTime(time) : time;
}

float Step::GetDuration(AnimTimeMode mode) const {
    return GetEndTime(mode) - GetStartTime(mode);
}

// Only the end moves. Under a parent 4 seconds long, a global duration of 1 is stored as 0.25, so
// a step that starts at 0.5 ends at 0.75. A root takes the number as it is.
void Step::SetDuration(float duration, AnimTimeMode mode) {
    if (const Ref<Step> parent = _parent; parent && mode == AnimTimeMode::Global) {
        // A parent without span holds no length in seconds: its children keep none either.
        const float span = parent->GetDuration(AnimTimeMode::Global);
        duration = span != 0 ? duration / span : 0;
    }
    _endTime = _startTime + duration;
}

float Step::NormalizedToAbsoluteTime(float iTime) const {
    float time = iTime;
    // Starts with this step's own span, then applies each ancestor's in turn. With a root from 2
    // to 6 and a child from 0.25 to 0.75, 0.5 of the child is 0.5 of the root, which is 4 seconds.
    for (const Step* step = this; step; step = step->_parent.Get()) {
        time = step->_startTime + time * (step->_endTime - step->_startTime);
    }
    return time;
}

float Step::AbsoluteToNormalizedTime(float iAbsoluteTime) const {
    const Ref<Step> parent = _parent;
    if (!parent) {
        return iAbsoluteTime;
    }
    const float start = parent->GetStartTime(AnimTimeMode::Global);
    const float end = parent->GetEndTime(AnimTimeMode::Global);
    // Every moment of a span of no length is its start.
    return end != start ? (iAbsoluteTime - start) / (end - start) : 0;
}

void Step::ScaleTime(float scale) {
    _startTime *= scale;
    _endTime *= scale;
}

bool Step::IsEnabledInHierarchy() const {
    for (const Step* step = this; step; step = step->_parent.Get()) {
        if (!step->_isEnabled) {
            return false;
        }
    }
    return true;
}

void Step::SaveValues() {
    SaveValuesAt(0);
    SaveValuesAt(1);
}

void Step::OnCreated() {
    _editorColor = Color{1, 1, 1, 1};
}

void Step::Copy(Step& other) {
    _startTime = other._startTime;
    _endTime = other._endTime;
    _slot = other._slot;
    // Goes through the virtual accessors on both sides, so a subclass that overrides them takes
    // part in the copy.
    SetStepName(other.StepName());
    _isEnabled = other._isEnabled;
    _animation = other._animation;
    _editorColor = other._editorColor;
}

void Step::Invert(bool invertTime) {
    if (!invertTime || !_parent) {
        return;
    }
    // Measured before the start is overwritten. A step from 0.1 to 0.4 lands on 0.6 to 0.9.
    const float duration = GetDuration(AnimTimeMode::Local);
    _startTime = 1 - _endTime;
    _endTime = _startTime + duration;
}

void Step::Init(const Ref<GUIAnimation::Animation>& animation, const Ref<Step>& parent) {
    _animation = animation;
    _parent = parent;
}

} // namespace Tessaro::GUIAnimation
