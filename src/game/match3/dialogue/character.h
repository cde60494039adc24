#pragma once

#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "game/match3/kit/content/i_live_content.h"

class ContentAnimator;

/// Marks one pose of a character; its object's name is the pose's name.
class CharacterPose final : public Velder::VelderBehaviour {};

/// A figure of the mentor dialogues, shown in one pose at a time.
class Character final : public ILiveContent {
public:
    static void Describe(Velder::TypeBuilder<Character>& type);

    /// Only the pose of that name is shown; an unknown name shows none.
    void SetPose(const std::string& pose);
    Velder::Routine Show();
    Velder::Routine Hide();

private:
    Velder::Ref<ContentAnimator> animator;
    std::vector<Velder::Ref<CharacterPose>> poses;
    Velder::Ref<CharacterPose> currentPose;
};
