#pragma once

#include <string>
#include <vector>

#include "game/match3/kit/content/i_live_content.h"

/// Marks one pose of a character; its object's name is the pose's name.
class CharacterPose final : public Velder::VelderBehaviour {};

/// A figure of the mentor dialogues, shown in one pose at a time.
class Character final : public ILiveContent {
public:
    /// Only the pose of that name is shown; an unknown name shows none.
    void SetPose(const std::string& pose);

private:
    Velder::Ref<CharacterPose> currentPose;
};
