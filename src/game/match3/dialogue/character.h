#pragma once

#include "engine/core/maths/geometry.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"

#include <optional>
#include <string>
#include <vector>

class ContentAnimator;

namespace Velder {
class RectTransform;
} // namespace Velder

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

    /// Where his speech bubble asks him to stand, in a level: where his corner stands him; in the corner across from
    /// that one, unless another character stands there; on the board's top, in whichever corner holds him taller, his
    /// robe drawn down to his shoes below his bust, where his pose has that picture.
    enum class Spot { HisCorner, TheOtherCorner, AboveTheBoard };
    /// Stands him there at once, or where his corner stands him where that spot has no room for him.
    void StandAt(Spot spot);
    /// Whether he stands above the screen's bottom edge, on the board's top.
    bool StandsAboveTheBoard() const;
    /// Where his figure stands on the screen: his rectangle, and below it the rest of him where that is drawn.
    Velder::Rect FigureOnScreen() const;

private:
    /// How he stands: the share of his full size, and where the outer side of his picture stands, in pixels along
    /// the screen's width.
    struct Stand {
        float share = 1;
        float edge = 0;
        /// Where the bottom of his rectangle stands on the screen, over the board's top; none on the bottom edge.
        std::optional<float> floor;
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
    /// How he can stand on the board's top, his rest below him a little way above it, in his corner (`edge` being
    /// where the outer side of his picture stands on the screen there) or, unless it is taken, the other: in the one
    /// that holds him taller; none where neither holds him at his shortest share, or the board has no top.
    std::optional<Stand> StandOnTheBoard(float edge, bool right, const Velder::Rect& full,
                                         const std::vector<Velder::Rect>& areas, float room) const;
    /// The picture of the rest of him below his bust in the pose shown, or in each pose; none without one.
    Velder::Ref<Velder::RectTransform> TheRestOfHim() const;
    /// How far the rest of him hangs below his rectangle, of that height, in the pose shown.
    float HangingBelow(float height) const;
    /// Draws the rest of him below his bust in each pose that has that picture, or in none.
    void DrawTheRestOfHim(bool drawn);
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
    /// Where his speech bubble asks him to stand.
    Spot _spot = Spot::HisCorner;
    /// Whether he stands on the board's top now.
    bool _aboveTheBoard = false;
};
