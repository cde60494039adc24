#pragma once

#include "engine/core/delegate.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Label;
class Renderer;
}

/// A speech bubble that follows a character: with a text, or small and empty while the panel shows the line.
class UITimelineBubble final : public Velder::VelderBehaviour {
public:
    using ExpiredCallback = Velder::Callback<const std::string&>;

    static void Describe(Velder::TypeBuilder<UITimelineBubble>& type);

    /// With a duration of 0 or less it stays until it is cleared. `expirationCallback` is told the name of the
    /// target's object when the time is up.
    void Setup(const Velder::Ref<Velder::Transform>& followTarget, float duration, Velder::Vector3 customOffset,
               const std::string& text, const std::string& track, ExpiredCallback expirationCallback);
    /// A target without a renderer keeps the renderer of the one before.
    void ChangeTarget(const Velder::Ref<Velder::Transform>& followTarget);
    void SetText(const std::string& text);
    /// Runs the time on by the frame's scaled step.
    void UpdateTimer();

    Velder::Vector3 OffsetTargetPosition() const;
    /// Whether a camera has the target's renderer in view.
    bool IsTargetVisible() const;
    float Duration() const { return _duration; }

    Velder::Ref<Velder::Transform> target;
    Velder::Vector3 offset{0, 1.5f, 0};
    /// The dialogue track that last set it.
    std::string Track;

private:
    void Awake() override;
    void ShowNoTextBubble();
    void ShowTextBubble(const std::string& text);

    Velder::Ref<Velder::VelderEntity> _normalBubble;
    Velder::Ref<Velder::Label> _normalDialogueText;
    Velder::Ref<Velder::VelderEntity> _noTextBubble;
    bool _isDialogueBubble = false;
    ExpiredCallback OnBubbleExpired;
    /// Below 0 the time does not run.
    float _elapsed = -1;
    float _duration = 0;
    Velder::Ref<Velder::Renderer> _targetRenderer;
};
