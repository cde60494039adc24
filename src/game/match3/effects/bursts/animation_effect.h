/*
 * An effect that lasts as long as its one clip, whose fixed name is also the one it reports.
 */
#pragma once

#include "game/match3/effects/i_effect.h"

/// Plays one clip.
class AnimationEffect : public IEffect, public IAnimated {
public:
    static constexpr const char* clipName = "Effect";

    void Launch() override;
    bool IsComplete() override;
    std::vector<std::string> GetAnimationNames() const override;
};
