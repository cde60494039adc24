#pragma once

#include "engine/scene/velder_behaviour.h"

/// What the events of a chip's clips can call.
class ChipAnimationEvent final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ChipAnimationEvent>& type);

    void PlayAnimation(const std::string& name);
    /// Only logs an error: a chip goes through its destruction.
    void DestroySelf();
    void DestroyIt();
    void SoundShot(const std::string& sound_name);
};
