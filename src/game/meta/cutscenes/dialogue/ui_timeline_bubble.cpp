/*
 * Shows one speech bubble over a followed transform and counts down its time. Setup takes the
 * target, picks the look with or without a text, and starts or stops the clock. The bubble does
 * not move itself: its layer asks IsTargetVisible and OffsetTargetPosition to place it, and calls
 * UpdateTimer to run the clock.
 */
#include "game/meta/cutscenes/dialogue/ui_timeline_bubble.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/renderers/renderer.h"
#include "engine/ui/graphics/label.h"

#include <cmath>

using namespace Velder;

void UITimelineBubble::Describe(TypeBuilder<UITimelineBubble>& type) {
    type.Field("normalBubble", &UITimelineBubble::_normalBubble);
    type.Field("normalDialogueText", &UITimelineBubble::_normalDialogueText);
    type.Field("noTextBubble", &UITimelineBubble::_noTextBubble);
    type.Field("target", &UITimelineBubble::target);
    type.Field("offset", &UITimelineBubble::offset);
}
VELDER_REGISTER(UITimelineBubble);

void UITimelineBubble::Awake() {
    if (target) {
        _targetRenderer = target->Entity()->GetComponentInChildren<Renderer>();
    }
}

void UITimelineBubble::Setup(const Ref<Transform>& followTarget, float duration, Vector3 customOffset,
                             const std::string& text, const std::string& track, ExpiredCallback expirationCallback) {
    ChangeTarget(followTarget);
    Track = track;
    offset = customOffset;
    if (text.empty()) {
        ShowNoTextBubble();
    } else {
        ShowTextBubble(text);
    }
    // A duration of 2.5 starts the clock at 0; one of 0 or -1 leaves it at -1, which UpdateTimer
    // skips. Setting up a bubble that is already showing restarts its time here.
    _elapsed = duration > 0 ? 0 : -1;
    _duration = duration;
    OnBubbleExpired = std::move(expirationCallback);
}

void UITimelineBubble::ChangeTarget(const Ref<Transform>& followTarget) {
    target = followTarget;
    if (followTarget) {
        _targetRenderer = followTarget->Entity()->GetComponentInChildren<Renderer>();
    }
}

void UITimelineBubble::ShowNoTextBubble() {
    _isDialogueBubble = false;
    _normalBubble->SetActive(false);
    _noTextBubble->SetActive(true);
    SetText("");
}

void UITimelineBubble::ShowTextBubble(const std::string& text) {
    _isDialogueBubble = true;
    _normalBubble->SetActive(true);
    _noTextBubble->SetActive(false);
    SetText(text);
}

void UITimelineBubble::SetText(const std::string& text) {
    _normalDialogueText->SetText(text);
}

Vector3 UITimelineBubble::OffsetTargetPosition() const {
    return target->Position() + offset;
}

// With no renderer found the answer is false, and the layer keeps the bubble hidden.
bool UITimelineBubble::IsTargetVisible() const {
    return _targetRenderer && _targetRenderer->IsVisible();
}

void UITimelineBubble::UpdateTimer() {
    if (std::abs(_duration) < 1e-6f || _elapsed < 0) {
        return;
    }
    _elapsed += Time::DeltaTime();
    if (_elapsed >= _duration) {
        // Stopped before the callback, so the end is reported once: with a duration of 1 and steps
        // of 0.4 that is on the third step, at 1.2.
        _elapsed = -1;
        // Told last: the layer only notes the name, and removes the bubble after this frame's timers.
        if (const ExpiredCallback callback = OnBubbleExpired) {
            callback(target ? target->Name() : std::string());
        }
    }
}
