#pragma once

#include "engine/core/maths/geometry.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"

#include <optional>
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
    /// Stands in a corner of a level's screen, where what is marked to keep clear above him, such as the board or the
    /// chutes below an upright one, may leave him less than his full height.
    bool standsUnderWhatIsKeptClear = false;
    /// Inactive ones included.
    std::vector<Velder::Ref<CharacterPose>> poses;
    Velder::Ref<CharacterPose> currentPose;

    /// The smallest share of his full height that he shrinks to, standing on the screen's bottom edge; he does not
    /// shrink for what no such share would clear.
    static constexpr float kShortestShare = 0.5f;

private:
    void Awake() override;
    void LateUpdate() override;
    void CollectPoses();
    /// Takes the most of his full height, his width in proportion, that keeps him a little way below what is marked
    /// to keep clear over him. What is marked at his feet in his corner, as the boosters' button, he steps aside from,
    /// towards the screen's middle, where the room beside it holds him at no less than his shortest share.
    void StandUnderWhatIsKeptClear();
    /// Where he can step aside from `atHisFeet`, the distance in pixels along the screen's width and the share of his
    /// size that fits there; both are left as they are where he cannot.
    void StepAside(const Velder::Rect& full, const std::vector<Velder::Rect>& areas,
                   const std::vector<Velder::Rect>& atHisFeet, float room, float& share, float& step) const;

    bool _posesCollected = false;
    /// His size as the template has it; none before he was first fitted.
    std::optional<Velder::Vector2> _fullSize;
    /// Where his corner stands him, in the canvas's units.
    Velder::Vector2 _cornerPosition;
};
