#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"
#include "engine/ui/events/event_handlers.h"
#include "game/match3/kit/content/i_live_content.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CameraManager;
class Character;
class PlayerManager;
class SceneTransitionManager;
class TutorialStepTypeModel;

namespace Tessaro::GUIControl {
class TQText;
class UILayersController;
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class Camera;
class Canvas;
class Graphic;
class GraphicRaycaster;
class Image;
class RectTransform;
}

/// What a mentor inside a level waits for before going on.
enum class MentorWaitType { TapOnScreen, TapOnTutorialButton, WaitForMove };

/// Marks the arrow in the overlay's templates.
class TutorialArrowHelper final : public Velder::VelderBehaviour {};

/// The overlay through which tutorials and mentors guide the player: a dark background, an arrow, a talking mentor
/// and a blocker. An element that it points at is itself moved above the background until it is given back.
class TutorialScreenView final : public ILiveContent, public Velder::IPointerDownHandler {
public:
    static void Describe(Velder::TypeBuilder<TutorialScreenView>& type);

    /// Moves onto the on-top camera, and takes touches away from the map's camera until `CloseScreen`.
    void InitTutorialScreen(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
                            const Velder::Ref<PlayerManager>& playerManager,
                            Velder::Weak<Tessaro::Locale::Localization> localization);
    /// Hides everything, before a step.
    void InitScreenTutorialStep();
    void FinishScreenTutorialStep();
    void CloseScreen();
    /// For a mentor inside a level.
    void InitMatch3D(Velder::Weak<Tessaro::Locale::Localization> localization,
                     const Velder::Ref<Velder::Camera>& camera, MentorWaitType waitType, const std::string& pose,
                     Velder::Callback<> screenClicked);

    /// These two block input, and say whether there is an active element to point at.
    bool ShowElementPointing(const Velder::Ref<TutorialStepTypeModel>& step);
    bool ShowElementPointing(const std::string& elementName, bool showBackground, Velder::Vector3 arrowOffset,
                             float arrowRotation, bool onScaleCamera);
    /// The arrow is placed by its offset alone, and the background always stays hidden.
    bool ShowBuildingPointing(Velder::Vector3 position, bool showBackground, Velder::Vector3 arrowOffset,
                              float arrowRotation);
    /// Without an arrow. An empty name stands for the step's element.
    void ShowHighlightElement(const Velder::Ref<TutorialStepTypeModel>& step, const std::string& highlightElement);
    /// Points the arrow that `ShowHighlightElement` showed at this part of the lifted element, by the same offset.
    void PointArrowAtPart(const Velder::Ref<Velder::VelderEntity>& part);
    /// The same from below, pointing up, where the space above the part holds texts of its own.
    void PointArrowAtPartFromBelow(const Velder::Ref<Velder::VelderEntity>& part);
    /// Destroys the element when the place that it came from is gone.
    void HideElementHightlighted();

    void ShowMentor(const Velder::Ref<TutorialStepTypeModel>& step, bool centerOnScreen);
    /// Puts another text, by its key, in the bubble that the mentor shows.
    void ShowMentorText(const std::string& key);
    /// With `onWorldReposition` the offset is the mentor's viewport position, else the bubble's local one.
    void ShowMentor(const std::string& text, bool showBackground, Velder::Vector3 offset, bool onWorldReposition,
                    bool repositionTapOnContinue, bool centerOnScreen);
    void ShowBlockerScreen();
    void HideBlockerScreen();

    void AllowTouchesAnyWhere();
    void OnPointerDown(Velder::PointerEventData&) override { TapSkip(); }
    void TapSkip();
    /// Whether the mentor or his bubble stands on the screen.
    bool IsMentorShown() const;
    /// Whether a step shows the player anything: the mentor, the arrow or the shade; a blocker alone shows nothing.
    bool IsShown() const;
    const Velder::Ref<Velder::Image>& TapToContinueButton() const { return _tapToContinueButton; }

    bool TouchedAnyWhere = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Highlight(const Velder::Ref<Velder::VelderEntity>& element);
    /// Stands the arrow on the lifted element, moved by the step's offset.
    void PointArrowAt(const Velder::Ref<Velder::VelderEntity>& element, Velder::Vector3 offset);
    /// What was placed for the screen's old shape goes where the new one puts it: the lifted element where its own
    /// parent now lays it out, the arrow on it again, and the mentor at his point of the view.
    void FollowTheScreensShape();
    /// Where the lifted element's home stands now, in the world; nowhere without one.
    std::array<Velder::Vector3, 4> HomeArea() const;
    /// The overlay draws with the top camera, over the loading screen that still covers a new scene while its pictures
    /// come back: a lesson that begins as the scene wakes stays unseen until that screen has gone.
    void WaitForTheLoadingScreen();
    void ShowArrow(float degrees);
    Velder::Routine RepositionMentor(Velder::Vector2 viewport);
    /// Whether the map's camera flies or glides, between two places of the map.
    bool IsTheMapsViewMoving() const;
    /// Orin at the point of the view, with his bubble raised by that many pixels from its place beside him, or with
    /// the bubble above him when `stacked`; where he stands on the bottom edge, only the point's x counts.
    void StandMentorAt(Velder::Vector2 viewport, float bubbleRaise = 0, bool stacked = false);
    /// Where the lesson stands Orin over something that the player must see (what it points at, its arrow, or what
    /// is marked to keep clear), he moves to the nearest place where he covers nothing, or else the least. Where it
    /// stands him partly past the screen's top or bottom edge, he first comes onto it. Standing on the bottom edge,
    /// he moves along it, and his bubble up from beside him; and where he stands there over what the step names to
    /// keep clear beside him, he moves along the edge with his bubble beside him to leave it clear, if he can, on a
    /// tablet held upright a little smaller if he must.
    void KeepMentorClear(Velder::Vector2 viewport);
    /// All of that but the step aside for what the step names to keep clear beside him.
    void PlaceMentor(Velder::Vector2 viewport);
    /// On a screen held upright, where room is short and his figure may stand smaller for it, his bubble is no higher
    /// than its lines and their margins need, its words and width as authored: a figure that shrinks then stands
    /// beside a bubble that leaves no empty room around its words, and on a tablet the room below the missions and the
    /// dragons' list holds it clear of them. Across it stands as authored.
    void FitTheBubbleToItsLines();
    /// Orin on the bottom edge with his bubble beside him or above him, at the size that he stands at, the bubble in
    /// turn narrower, and as high as its lines then need, where it must be to leave clear what he keeps clear. Says
    /// whether he stands so; where he does not, his bubble is as authored again.
    bool StandByHimInANarrowerBubble(Velder::Vector2 viewport);
    /// Where no place on the bottom edge is clear: Orin at the nearest clear place above what his line is about, the
    /// element that the step points at or names, if that place stands by it; smaller if he must, on a phone held
    /// upright only his figure. Says whether he stands there.
    bool PlaceMentorNearTheSubject(Velder::Vector2 viewport);
    /// The same for a lesson that stands him on the bottom edge: his bubble as authored beside him, and the bust drawn
    /// whole above the edge. Says whether he stands there; where he does not, he stands as it left him.
    bool StandNearTheSubjectAboveTheEdge(Velder::Vector2 viewport);
    /// Orin at that point of the view with his bubble beside him, or above him where that covers less of these areas
    /// and stays on the screen; tells where his parts then lie.
    std::vector<Velder::Rect> StandMentorBesideOrAbove(Velder::Vector2 place, const std::vector<Velder::Rect>& areas);
    /// Where what his line is about lies on the screen; empty for nothing.
    Velder::Rect SubjectArea() const;
    /// How Orin's bubble stands by him on the bottom edge: beside him, rising from there toward the lesson's point;
    /// beside him; or above him.
    enum class Arrangement { Rising, Beside, Stacked };
    /// Stands Orin on the bottom edge where he leaves clear what he must, and says whether he does. A bubble that
    /// does not rise keeps a little way from what he keeps clear.
    bool StandMentorOnTheBottomEdge(Velder::Vector2 viewport, Arrangement arrangement);
    /// Whether his bubble stands wholly higher than his head.
    bool BubbleAboveMentorsHead() const;
    /// Orin and his bubble at this share of their own size, and his figure alone at `figure` of that.
    void SetMentorSize(float size, float figure = 1);
    std::vector<Velder::Rect> AreasToKeepClear() const;
    /// Where the thing in the world of that name lies on the screen, while no screen covers the map and the view
    /// shows it whole; empty otherwise, and for no name.
    Velder::Rect NamedAreaInView(const std::string& name) const;
    /// The screen open on top of the others, or none over the map.
    Velder::Ref<Velder::Transform> TopScreen() const;
    /// Orin's picture and his bubble, on the screen; his picture with the rest of him where that is drawn.
    std::vector<Velder::Rect> MentorParts() const;
    /// Draws the rest of Orin below his bust, as where he stands above the screen's bottom edge, or leaves it out.
    void ShowTheWholeMentor(bool whole);
    /// What draws the rest of him in the pose that he shows; none where it is not drawn.
    Velder::Ref<Velder::RectTransform> BelowTheBust() const;
    /// Orin speaks with his bubble beside him; where a lesson stands him so near a side of the screen that the two do
    /// not fit there side by side, or asks for it, the bubble stands above him instead.
    void ArrangeMentor(bool stacked = false);
    /// Shows or hides the tap hint at the foot of the bubble, and lets the line take its room while it is hidden.
    void ShowTapToContinue(bool shown);

    Velder::Ref<Velder::VelderEntity> _arrow;
    Velder::Ref<Velder::Graphic> _blocker;
    Velder::Ref<Velder::GraphicRaycaster> _raycaster;
    Velder::Ref<Velder::VelderEntity> _mentor;
    Velder::Ref<Tessaro::GUIControl::TQText> _textMentor;
    Velder::Ref<Velder::VelderEntity> _blackScreen;
    Velder::Ref<Tessaro::GUIControl::TQText> _tapContinueLabel;
    /// Holds the highlighted element.
    Velder::Ref<Velder::RectTransform> _dummyPointer;
    Velder::Ref<Character> _2dCharacter;
    Velder::Ref<Velder::VelderEntity> _containerInsideMentor;
    Velder::Ref<Velder::Image> _tapToContinueButton;
    /// The line's bottom offset in the bubble that the template gives it, over the tap hint; unknown until first shown.
    std::optional<float> _textFootWithHint;
    /// Whether Orin's picture, a bust cut flat below his hands, stands on the screen's bottom edge wherever a lesson
    /// puts him across, rather than at the lesson's height (template). Anywhere else the rest of him is drawn too.
    bool _mentorOnTheBottomEdge = false;
    /// Where the template puts Orin's picture and his bubble, side by side; empty until the mentor is first placed.
    std::optional<std::pair<Velder::Vector2, Velder::Vector2>> _mentorSideBySide;
    /// The bubble's authored size, before it was first fitted to its lines.
    std::optional<Velder::Vector2> _bubbleSize;
    /// The share of its authored width that the bubble stands at.
    float _bubbleWidthShare = 1;

    /// While set, the mentor waits to be shown until the map's camera stands still.
    bool _mentorAwaitsTheView = false;
    /// The thing in the world that the lesson's step names for him to keep clear of while the view shows it whole, as
    /// the island that a cutscene has just shown; empty for none.
    std::string _keptClearInView;
    /// The thing in the world that the step names for him to keep clear of only where he can with his bubble beside
    /// him on the bottom edge, as the second island under his first words on a square screen; empty for none.
    std::string _keptClearBeside;
    /// The widget that the step names as what the mentor's line is about, where it points at nothing; empty for none.
    std::string _speaksOf;
    /// The screen that was open on top when the mentor was last placed, whose marks he keeps clear of.
    Velder::Weak<Velder::Transform> _mentorPlacedUnder;
    /// Where a lesson stood the mentor, as a point of the view, while he stands there.
    std::optional<Velder::Vector2> _mentorViewportPoint;
    /// The arrow's offset from the lifted element that it points at.
    std::optional<Velder::Vector3> _arrowOffset;
    /// The part of the lifted element that the arrow points at instead of its middle.
    Velder::Weak<Velder::VelderEntity> _arrowPart;
    Velder::Vector2 _screenSize;
    /// For how many more frames the lifted element follows its home as the screen's new shape settles.
    int _framesFollowingTheShape = 0;
    /// Where the lifted element's home stood when it was lifted, in the world.
    std::array<Velder::Vector3, 4> _homeArea{};

    Velder::Weak<Velder::VelderEntity> _objectToPoint;
    Velder::Weak<Velder::Transform> _parentObjectToPoint;
    bool _objectToPointHadParent = false;
    int _objectToPointSiblingIndex = 0;
    int _objectToPointLayer = 0;
    /// The lifted element's own placement in its parent, which it takes again when given back: a screen that changed
    /// shape meanwhile lays it out where it belongs, not where it was seen.
    struct Placement {
        Velder::Vector2 anchoredPosition;
        Velder::Vector2 sizeDelta;
        Velder::Vector3 localScale;
    };
    std::optional<Placement> _objectToPointPlacement;

    Velder::Weak<CameraManager> _cameraManager;
    Velder::Weak<Tessaro::GUIControl::UILayersController> _layersController;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Ref<Velder::Canvas> _canvas;
    /// Looked up again only once the one it knew has gone, as it is asked in every frame.
    Velder::Weak<SceneTransitionManager> _transitions;
    bool _hiddenUnderLoadingScreen = false;
    bool _canTouchAnyWhere = false;
    Velder::Callback<> _screenClickedCallback;
};
