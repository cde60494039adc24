#pragma once

#include "game/match3/kit/content/velder_behaviour_assistant.h"

/// Where the board's wishes for a vibration end. The game offers none, so the device stays still.
class Vibration final : public VelderBehaviourAssistant<Vibration> {
public:
    void Vibrate(std::int64_t milliseconds) {}
};
