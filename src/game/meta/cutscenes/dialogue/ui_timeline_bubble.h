#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Label;
}

/// A speech bubble that follows a character: with a text, or small and empty while the panel shows the line.
class UITimelineBubble final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UITimelineBubble>& type);

    /// With a duration of 0 or less it stays until it is cleared.
    void Setup(const Velder::Ref<Velder::Transform>& followTarget, float duration, Velder::Vector3 customOffset,
               const std::string& text, const std::string& track);
    void UpdateTimer();

    bool HasExpired() const { return !target || (_duration > 0 && _elapsed >= _duration); }
    Velder::Vector3 OffsetTargetPosition() const { return target->Position() + offset; }

    Velder::Ref<Velder::Transform> target;
    Velder::Vector3 offset{0, 1.5f, 0};
    /// The dialogue track that last set it.
    std::string Track;

private:
    Velder::Ref<Velder::VelderEntity> _normalBubble;
    Velder::Ref<Velder::Label> _normalDialogueText;
    Velder::Ref<Velder::VelderEntity> _noTextBubble;
    float _elapsed = 0;
    float _duration = 0;
};
