#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"

#include <string>
#include <vector>

class ContentAnimator;

/// Marks one pose of a character; its object's name is the pose's name.
class CharacterPose final : public Velder::VelderBehaviour {};

/// A figure of the mentor dialogues, shown in one pose at a time.
class Character final : public ILiveContent, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<Character>& type);

    std::vector<std::string> GetAnimationNames() const override;

    /// Only the pose of that name is shown; an unknown name shows none.
    void SetPose(const std::string& pose);
    /// Switches the character on and plays its entrance.
    Velder::Routine Show();
    /// Plays its exit and switches it off.
    Velder::Routine Hide();
    bool IsAnimating() const;

    Velder::Ref<ContentAnimator> animator;
    /// Inactive ones included.
    std::vector<Velder::Ref<CharacterPose>> poses;
    Velder::Ref<CharacterPose> currentPose;

private:
    void Awake() override;
    void CollectPoses();

    bool _posesCollected = false;
};
