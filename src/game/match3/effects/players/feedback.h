#pragma once

#include "game/match3/kit/content/velder_behaviour_assistant.h"

namespace Velder {
class AnimationPlayer;
}

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

/// A short animated message over the board.
class Feedback final : public VelderBehaviourAssistant<Feedback> {
public:
    static void Describe(Velder::TypeBuilder<Feedback>& type);

    /// A message that comes while another shows is dropped. A routine may yield the result to wait for its end.
    static Velder::RoutineHandle Play(const std::string& message);

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> text;

private:
    void Awake() override;
    Velder::Routine Show(std::string message);

    Velder::Ref<Velder::AnimationPlayer> _animation;
};
