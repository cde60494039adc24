#pragma once

#include "game/match3/kit/content/velder_behaviour_assistant.h"

/// The level scene's music and sound effects.
class AudioAssistant final : public VelderBehaviourAssistant<AudioAssistant> {
public:
    /// One random clip of a named sound, unless the sounds are off or it played within the mixing window.
    static void Shot(const std::string& name);
};
