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

    /// Whether he stands in the right corner now, mirrored, looking to the left; where his own corner has no room
    /// for him he may stand in the other one.
    bool StandsOnTheRight() const;
    /// Stands him at once at no more than that share of his full height, and no less than his shortest share, as his
    /// speech bubble asks where it finds no room above him at his height.
    void StandNoTallerThan(float share);

    /// Stands him at once in the corner across from the one that he would take, where his speech bubble finds no clear
    /// place beside him in that one, unless another character stands there; or back where he would stand.
    void StandInTheOtherCorner(bool other);

private:
    /// How he stands: the share of his full size, and where the outer side of his picture stands, in pixels along
    /// the screen's width.
    struct Stand {
        float share = 1;
        float edge = 0;
    };

    void Awake() override;
    void LateUpdate() override;
    void CollectPoses();
    /// Takes the most of his full height, his width in proportion, that keeps him a little way from what is marked
    /// to keep clear and from the hand that shows a swap: below what is over him, or short of what stands beside him.
    /// What is marked at his feet in his corner, as the boosters' button, he steps aside from, towards the screen's
    /// middle, where the room beside it holds him at no less than his shortest share. Where that room is too narrow, as
    /// beside a board on a screen of 4:3, he stands in the other corner, unless someone stands there, mirrored so that
    /// he still looks at the board; where neither corner holds him, in his own.
    void StandUnderWhatIsKeptClear();
    /// How he can stand in the right corner or the left, with the outer side of his picture at `edge` on the screen,
    /// `full` being where his own corner stands him at his full size: there, or aside from what is marked at his
    /// feet; none where neither holds him at his shortest share or more.
    std::optional<Stand> StandIn(float edge, bool right, const Velder::Rect& full,
                                 const std::vector<Velder::Rect>& areas, float room) const;
    /// Another character of the dialogue is shown, who has a corner of his own.
    bool OtherCornerIsTaken() const;

    bool _posesCollected = false;
    /// His size as the template has it; none before he was first fitted.
    std::optional<Velder::Vector2> _fullSize;
    /// Where his corner stands him, in the canvas's units, and his scale there, mirrored in the right corner.
    Velder::Vector2 _cornerPosition;
    Velder::Vector3 _cornerScale{1, 1, 1};
    /// The most of his full height that his speech bubble leaves him.
    float _tallestShare = 1;
    /// His speech bubble asks him to stand in the other corner.
    bool _inTheOtherCorner = false;
};
