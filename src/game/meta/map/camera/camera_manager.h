#pragma once

#include "engine/core/maths/animation_curve.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/map/camera/i_camera_controller.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class BaseCameraController;
class TutorialManager;

namespace Tessaro::EventSystems {
class ActionEventSystem;
}

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Velder {
class Camera;
class GridLayoutGroup;
class VelderEntity;
}

/// Owns a map's cameras, which are its children. It keeps one active, blends between them, and flies the active one
/// to places. One transition runs at a time.
class CameraManager final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<CameraManager>& type);

    /// Empty when the active entry has no controller.
    Velder::Ref<BaseCameraController> CurrentCamera() const;
    void DisableTouches();
    void EnableTouches();

    /// Switches to the entry at that position; empty for a position outside the list.
    Velder::Ref<BaseCameraController> SetCameraController(int position);
    /// Makes a `T` the active camera's only enabled controller, and adds one if need be.
    template <class T>
    Velder::Ref<T> SetCameraController() {
        const Velder::Ref<T> controller = DisableControllers()->GetOrAddComponent<T>();
        EnableController(controller);
        return controller;
    }

    /// How the initial camera's framed picture suits a screen of some width over height.
    struct Framing {
        /// The factor on the framed orthographic size.
        float widening = 1;
        /// How far the view's centre lies below the framed picture's centre.
        float drop = 0;
        /// How far the view's centre lies right of the framed picture's centre.
        float sideways = 0;
        /// The part of `widening` by which the map's own view stands back to show its islands clear of the Play
        /// button, which a flight to show something close up does not take.
        float ownBack = 1;
    };
    /// Where the active camera stood and how much it saw, with the framing of the screen then: a flight back to it
    /// lands on the same view refitted to the shape that the screen has by then.
    struct View {
        Velder::Vector3 position;
        float size = 0;
        Framing framing;
    };
    View CurrentView() const;
    /// Stands the active camera where a view stood, as large as it was, whatever the framing since: a flight from
    /// there starts from what the player last saw.
    void HoldAt(const View& view);
    /// How many times farther back the map's own view stands than a view at the screen's own scale, which shows the
    /// framed picture's height along the screen's shorter side: 1 on the framed shape and wider ones, more where the
    /// view stands back to show the islands with what stands behind them, or their whole row, and upright less where
    /// it comes nearer, as a phone's does to show two islands as large as they fit.
    float StandsBack() const;
    /// While set, an upright screen frames the picture as a square screen of its height does, leaving the sides of
    /// the framed width out of view: a cutscene, composed for the framed picture, then shows its cast as large as a
    /// square screen shows them, where the whole framed width would lose them in sky. With a `subjectReach`, how far
    /// along the view's width from its middle what the cutscene shows reaches, in world units, a screen narrower than
    /// the framed shape shows the framed height, as the framed shape does, wherever that leaves the subject whole, and
    /// otherwise stands as far back as shows it whole, though never wider than the framed picture: a square or 4:3
    /// screen then shows the island that the cutscene plays on as large as it has room for, rather than the framed
    /// picture's width with the islands beside it cut at its sides, and a phone held upright shows whole the island
    /// of a building that stands at its side. The framed shape and wider ones show what they did. The change of
    /// framing applies at once.
    void SetSquareUpright(bool square, float subjectReach = 0);
    /// On a phone held upright, a cutscene's views stand across on the middle of the island that it plays on, as
    /// near as shows that island whole across the screen's width: the portraits stand below the island there, and a
    /// view beside a building at the island's side, composed to keep the building clear of them on screens held
    /// across, had shown the island at about half the phone's width in a wide sky. `reach` is how far the island
    /// reaches from its middle along the view's width, with a little room beside it.
    void CentreUprightOn(Velder::Vector3 islandMiddle, float reach);
    /// Aims a cutscene's view at `point`, which a screen turned back across looks at again, and gives where that view
    /// looks on the screen as it is now: on a phone held upright the point across on the island's middle, else
    /// `point` itself.
    Velder::Vector3 AimCutsceneAt(Velder::Vector3 point);
    /// The orthographic size that shows, on the screen as it is now, what `framedSize` shows on the screen that the
    /// map was framed for: as much of the world's width on a narrower screen, as much of its height on a wider one.
    float FittedSize(float framedSize) const;

    void SwitchToCamera(const std::string& name, Velder::Callback<> callback = {});
    /// Moves for `duration`, then changes the lens for half as long.
    void CreateTransitionToCamera(const std::string& name, float duration,
                                  const Velder::AnimationCurve& curve = Velder::AnimationCurve::EaseInOut(0, 0, 1, 1),
                                  Velder::Callback<> callback = {});
    /// Flies the camera itself to `position`. In two steps the size changes afterwards, for half as long.
    /// `onCutShort` runs in place of `callback` when another transition replaces this one. A change of the screen's
    /// shape on the way scales `size` as it scales the view.
    void CreateTransitionToWorldObject(Velder::Vector3 position, float duration, float delay, float size, bool twoSteps,
                                       Velder::Callback<> callback, Velder::Callback<> onCutShort = {});
    /// Flies as the call above does to show `subject` close up, all of it. Across, the flight keeps `size`. Upright it
    /// comes closer the narrower the screen, down to the size that the framed screen's own flight has, so that on a
    /// phone's shape what it shows looks as large as across rather than lost in the screen's width; it stays far
    /// enough for `subject` to fill no more than four fifths of the screen's width and height.
    /// With `clearOfTheBar`, what shows over the subject with it, such as its bubble: where that would stand under the
    /// HUD's top bar at the view's centre, the flight ends with the subject lower in the view, just clear of the bar,
    /// as far as its foot keeps above the HUD's bottom row, and its `position` and the feet of `clearOfTheBar` above
    /// the height on the screen that `lowest` gives (a share of the screen's height from its bottom, none when
    /// unset), which is measured again as the screen changes its shape on the way and while the view holds there.
    /// The bubbles over what stands `besides` it come clear of the bar too, where the view on its way can lower as far
    /// as that within the same bounds, and with a `lowest`, as over a building's menu, all of what stands there where
    /// the view at `size` can; otherwise it is left as it stands.
    void CreateTransitionToSubject(Velder::Vector3 position, float duration, float delay, float size,
                                   const Velder::Bounds& subject, Velder::Callback<> callback,
                                   Velder::Callback<> onCutShort = {},
                                   const std::vector<Velder::Ref<Velder::VelderEntity>>& clearOfTheBar = {},
                                   const std::vector<Velder::Ref<Velder::VelderEntity>>& besides = {},
                                   Velder::Delegate<float()> lowest = {});
    /// What an entity and its children draw, for a flight to show it.
    static Velder::Bounds DrawnBounds(const Velder::Ref<Velder::VelderEntity>& entity);
    /// What an entity and its children draw and the bubbles that show over it.
    static Velder::Bounds ShownBounds(const Velder::Ref<Velder::VelderEntity>& entity);
    /// The bubbles that show over an entity, none when none shows.
    static std::optional<Velder::Bounds> BubbleBounds(const Velder::Ref<Velder::VelderEntity>& entity);
    /// To the size that the map began with.
    void CreateTransitionToWorldObject(Velder::Vector3 position, float duration, float delay, bool twoSteps,
                                       Velder::Callback<> callback, Velder::Callback<> onCutShort = {});
    /// Flies back to a view taken before, in one step. `onCutShort` runs in place of `callback` when the view is
    /// empty or another transition replaces this one.
    void FlyBackTo(const View& view, float duration, float delay, Velder::Callback<> callback = {},
                   Velder::Callback<> onCutShort = {});
    /// Flies back to the view that the map opened with, whatever flights and zooms came since.
    void ReturnToUsualView(float duration, float delay, Velder::Callback<> callback = {},
                           Velder::Callback<> onCutShort = {}) {
        FlyBackTo(UsualView(), duration, delay, std::move(callback), std::move(onCutShort));
    }
    /// Whether the map's own framing, on the screen as it is now, shows the islands otherwise than the view that a
    /// cutscene ends on, which stands on the cutscene's last subject: a screen narrower than the framed one shows the
    /// framed picture's width about its middle across, and upright more of it than a phone does, up to all of it on a
    /// tablet. On the framed shape, which cutscenes are composed for, and wider ones the cutscene's view is the one
    /// that it meant to end on; a phone held upright frames as wide a view as the cutscene shows there.
    bool FramesOtherwiseThanACutscenesEnd() const;
    /// Whether the view as it stands shows one of the islands whose roots these are cut at the screen's edges, or under
    /// the HUD: its bar at the top, its buttons along the bottom or its column of buttons at the left. Each is judged
    /// by its outline, its rock as drawn and the boxes of what stands on it (`IslandOutline`): the box that bounds it
    /// reaches well below its rock's tip. Islands wholly out of view are not cut.
    bool ShowsAnIslandCut(const std::vector<Velder::Ref<Velder::VelderEntity>>& islands) const;
    /// Flies back to the map's own view, refitted to the screen's shape: the one that it opened with, or, where it
    /// opened on a view that a cutscene left, the one that the scene frames within the limits that a pan keeps.
    void ReturnToOwnView(float duration, float delay, Velder::Callback<> callback = {},
                         Velder::Callback<> onCutShort = {}) {
        FlyBackTo(_ownView, duration, delay, std::move(callback), std::move(onCutShort));
    }
    /// Flies back to the map's own view as `ReturnToOwnView` does, taken sideways along its row as little as it must go
    /// to show the island that the camera looks at whole, clear of the HUD's column of buttons at the left, and each of
    /// `islands` so too or out of view (or cut at the view's side, where the map's own view shows a neighbour's near
    /// end so): a cutscene on an island that the map's own view leaves out, ended on a screen that frames otherwise,
    /// keeps that island in sight. Where no place along the row shows it so, the map's own view.
    void ReturnToOwnViewShowing(const std::vector<Velder::Bounds>& islands, float duration, float delay,
                                Velder::Callback<> callback = {}, Velder::Callback<> onCutShort = {});
    /// Flies back to the view that the map opened with, taken along its row as `ReturnToOwnViewShowing` takes the own
    /// view, to show the island about `newIsland` whole among the open `islands`, within the limits that a pan keeps;
    /// the map comes back to that island so from then on, on whatever shape the screen has then. So an island opened
    /// off the view that a phone held upright shows is in sight when the player is back on the map.
    void ReturnToUsualViewShowing(Velder::Vector3 newIsland, const std::vector<Velder::Bounds>& islands, float duration,
                                  float delay);
    /// Where the map opened on the view that a cutscene left, stands at once on the map's own view taken along its
    /// row to the island that the cutscene left the camera on (`ReturnToOwnViewShowing`), on every shape of screen:
    /// the cutscene's last view, composed for its own story, may show the islands beside it cut at the screen's sides
    /// or under the HUD's buttons, or on another shape than the cutscene's high over an empty sky, where the map's own
    /// framing shows them clear of the HUD. The pose stays in the player's state, as the cutscene left it.
    void OpenShowing(const std::vector<Velder::Bounds>& islands);
    void SkipTransition() { OnEndTransition(true); }
    bool InTransition() const { return _transitionCoroutine.IsRunning(); }
    /// Ends the running flight where it is, calling nobody.
    void StopTransition() { OnEndTransition(false); }

    Velder::AnimationCurve linearCurve = Velder::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<Velder::Ref<Velder::VelderEntity>> Cameras;

private:
    static Velder::Ref<Velder::VelderEntity> GetCameraObject(const Velder::Ref<Velder::VelderEntity>& entry);
    static void SetEntryActive(const Velder::Ref<Velder::VelderEntity>& entry, bool active);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    /// The hub's lessons, looked up until found rather than in every frame.
    Velder::Ref<TutorialManager> Tutorials();
    /// The screens and popups over the map, looked up so too.
    Velder::Ref<Tessaro::GUIControl::UIStackController> Stack();
    /// Whether the camera stands on the map's own view, refitted to the screen's shape now.
    bool StandsOnTheOwnView() const;
    /// The framing for a screen of that size. A screen narrower than the one the map was framed for keeps the framed
    /// width in view, showing more sky above and below rather than cutting the islands at its sides; a map that says
    /// where its islands lie in the framed picture has them in the middle of what the HUD leaves free.
    Framing FramingFor(Velder::Vector2 screen) const;
    /// The framing of the screen's shape alone.
    Framing ShapeFraming(float aspect) const;
    /// The framing of a screen wider than the framed one.
    Framing WideFraming(float aspect) const;
    /// The upright framing of a map that names the islands that a phone and a tablet show from side to side, as far
    /// turned from the pair to the row as `_uprightRowShare` says.
    Framing UprightRowFraming(float aspect) const;
    /// The same for the pair or for the row.
    Framing UprightRowFraming(float aspect, bool wholeRow) const;
    /// Turns `_uprightRowShare` towards what a screen of that shape frames, once a frame.
    void TurnTheUprightRow(float aspect);
    /// Whether an upright screen of that shape frames the row rather than the pair.
    bool FramesTheUprightRow(float aspect) const;
    /// Takes the view sideways as little as shows `_openingRow` whole, where it is wide enough for that.
    Framing WithTheRowWhole(Framing framing, float aspect) const;
    /// Moves the view so that the opening islands stand in the middle of the room that the HUD leaves them.
    Framing CentredOnIslands(Framing framing, Velder::Vector2 screen) const;
    /// The same within the room that `clearance` leaves, in shares of the screen's height, with the HUD's buttons in
    /// their upright places or not; `top` takes how high above the framed picture's centre what the view keeps in
    /// the room reaches.
    Framing CentredOnIslands(Framing framing, Velder::Vector2 screen, Velder::Vector4 clearance, bool upright,
                             float& top) const;
    /// Moves a view that centres the islands in another room than the upright HUD's as little as keeps them above its
    /// column of buttons and what reaches `top` under its bar.
    Framing ClearOfTheUprightHud(Framing framing, Velder::Vector2 screen, Velder::Vector4 clearance, float top) const;
    /// The lowest that the islands' rocks reach between these two points along the view's right, from the framed
    /// picture's centre; never lower than the islands' rectangle.
    float IslandsFootBetween(float left, float right) const;
    /// While a lesson's mentor speaks on a map that says how high its islands reach (`_lessonIslands`), a screen
    /// wider than 4:3 stands as far back as shows them whole between the bar and the room that the mentor
    /// takes along the bottom with his bubble beside him, and lowers as little as puts them there: framed for the
    /// picture, they reach down to the buttons, and his bubble stood over them. Standing back, it shows the wide row
    /// whole, the neighbour beyond the framed picture's side among them, rather than cut at the view's side.
    Framing WithRoomForTheMentor(Framing framing, Velder::Vector2 screen) const;
    /// On a screen whose shape `_playButtonLift` names, the map's own view stands back and lifts its picture as far as
    /// shows the islands clear of the Play button at the bottom right.
    Framing ClearOfThePlayButton(Framing framing, float aspect) const;
    /// Moves a view that stands back as far as leaves the island beyond the framed picture's left side out of view,
    /// with the opening row whole and little sky beside it, and says whether it could: between 4:3 and 16:9 the view
    /// that makes room for the mentor is too narrow for the wide row, and would show that island cut at its side.
    bool KeepsTheFarIslandOut(Framing& framing, float aspect) const;
    /// Where the view's centre goes, from the framed picture's centre, to keep the islands as high as the bar leaves
    /// them room, starting from `onIslands`, for the room below them that a lesson's mentor takes.
    float UnderTheBar(float onIslands, Velder::Vector2 up, float size) const;
    /// Takes the HUD's canvas scale from its template's scaler, so that the two never disagree on it.
    void ReadHudScaler();
    /// What the HUD takes of a screen of that size, as `_hudClearance` counts it, in shares of the screen's height.
    Velder::Vector4 HudClearance(Velder::Vector2 screen) const;
    /// Brings the active camera from the framing it has to the one that suits the screen now, keeping the player's
    /// zoom and pan, and the usual view with it. A camera that stays put keeps its place, as a view that a cutscene
    /// composed does: the framed picture's shift is for the map's own views. One that comes no nearer keeps its size
    /// where the new framing would be nearer, as the view that a cutscene starts from does until its flight eases it.
    void Reframe(bool staysPut = false, bool comesNoNearer = false);
    /// True when it put the camera where the player's state says, as a cutscene left it.
    bool RestoreSavedCamera();
    /// Gives the active camera's entity.
    Velder::Ref<Velder::VelderEntity> DisableControllers();
    void EnableController(const Velder::Ref<ICameraController>& controller);
    void CreateTransition(const Velder::Ref<Velder::VelderEntity>& entry, float duration,
                          const Velder::AnimationCurve& curve, bool twoSteps, Velder::Callback<> callback);
    Velder::Routine TransitionCoroutine(Velder::Ref<Velder::Camera> fromCamera, Velder::Ref<Velder::Camera> toCamera,
                                        float duration, bool twoSteps, Velder::AnimationCurve curve);
    /// Flies to `_flight`, which the screen's changes of shape keep aimed.
    Velder::Routine TransitionCoroutine(Velder::Ref<Velder::Camera> fromCamera, float secondsDelay, float duration,
                                        bool twoSteps);
    void StartFlight(Velder::Vector3 position, float duration, float delay, float size, bool twoSteps,
                     bool toFramedView, Velder::Callback<> callback, Velder::Callback<> onCutShort,
                     std::optional<Velder::Bounds> subject = {},
                     const std::vector<Velder::Ref<Velder::VelderEntity>>& clearOfTheBar = {},
                     const std::vector<Velder::Ref<Velder::VelderEntity>>& besides = {},
                     Velder::Delegate<float()> lowest = {});
    /// How far a view at `size` that looks at `aim` lowers to show `shown` clear of the HUD's top bar, and how far it
    /// may, with `aim` and the `feet` of what it shows no lower on the screen than `lowest`; along `up`, in world
    /// units.
    struct Lowering {
        Velder::Vector3 up;
        float size = 0;
        float lowered = 0;
        float room = 0;
        /// How high above the view's axis the bar's foot stands.
        float barFoot = 0;
        /// From how low to how high along `up` the bounds reach, from `aim`.
        Velder::Vector2 Span(const Velder::Bounds& bounds, Velder::Vector3 aim) const;
        /// How far the view lowers to take `besides` clear of the bar as well, where the room holds that and it shows
        /// in the view; 0 where not.
        float Besides(const Velder::Bounds& besides, Velder::Vector3 aim) const;
    };
    Lowering ClearOfTheBar(Velder::Vector3 aim, float size, const Velder::Bounds& shown,
                           const std::vector<Velder::Vector3>& feet, float lowest) const;
    /// The size of a flight to `subject` from a camera at `position`, `size` being the size that the screen's shape
    /// fits to the framed one.
    float SubjectSize(float size, Velder::Vector3 position, const Velder::Bounds& subject) const;
    void OnEndTransition(bool sendCallback);
    /// The map's own view taken along its row as `ReturnToOwnViewShowing` takes it, to the island under
    /// `lookingAt`, or under the camera where unset.
    View OwnViewShowing(const std::vector<Velder::Bounds>& islands,
                        std::optional<Velder::Vector3> lookingAt = {}) const {
        return ViewShowing(_ownView, islands, lookingAt);
    }
    /// The view that the map comes back to: the one that it opened with, taken along its row to the island that it
    /// keeps in sight, where it keeps one.
    View UsualView() const {
        return _usualShows.empty() ? _usualView : ViewShowing(_usualView, _usualShows, _usualLooksAt);
    }
    /// `view` taken along its row so.
    View ViewShowing(const View& view, const std::vector<Velder::Bounds>& islands,
                     std::optional<Velder::Vector3> lookingAt) const;
    /// Stands on the map's own view taken along its row to the island that the map opened looking at, for the screen's
    /// shape now.
    void ShowOpening();

    Velder::Ref<Tessaro::EventSystems::ActionEventSystem> _actionEventSystem;
    Velder::Ref<Velder::VelderEntity> _initialCameraObject;
    Velder::Ref<Velder::VelderEntity> _currentCameraObject;
    Velder::Ref<Velder::VelderEntity> _nextCameraObject;
    Velder::Ref<Velder::VelderEntity> _transitionCameraObject;
    Velder::RoutineHandle _transitionCoroutine;
    Velder::Callback<> _onTransitionEnded;
    Velder::Callback<> _onTransitionCutShort;
    /// An orthographic size.
    float _initialFov = 0;
    /// The view that the map opened with.
    View _usualView;
    /// The open islands, and the point of the one that the usual view keeps in sight; none where it keeps none.
    std::vector<Velder::Bounds> _usualShows;
    Velder::Vector3 _usualLooksAt;
    /// The view that the scene frames for the map, as it would have opened without a pose that a cutscene left.
    View _ownView;
    /// The map opened where a cutscene left the camera, which keeps that pose as it is.
    bool _openedOnSavedPose = false;
    /// Where the map opened on a view taken along its row to an island (`OpenShowing`): the islands, where the saved
    /// pose looked, and the view that it stands on, while the camera holds it.
    std::vector<Velder::Bounds> _openingIslandsShown;
    Velder::Vector3 _openingLookedAt;
    std::optional<View> _openedShowing;
    /// Where the running flight goes. A flight back to a view goes where the framing moves that view; any other keeps
    /// its point on the view's axis.
    struct Flight {
        Velder::Vector3 start;
        Velder::Vector3 target;
        float size = 0;
        bool toFramedView = false;
        /// What a flight to show something close up shows, and its size before it came closer for that.
        std::optional<Velder::Bounds> subject;
        float fittedSize = 0;
        /// Where a flight to show a subject looks, and what must stand clear of the bar there. The bubbles over what
        /// it shows keep their size on the screen as the view comes closer, so they are measured as it does.
        Velder::Vector3 aim;
        std::vector<Velder::Weak<Velder::VelderEntity>> clearOfTheBar;
        std::vector<Velder::Weak<Velder::VelderEntity>> besides;
        /// How far the view lowers, at the size that it lands at, to take what stands `besides` the subject, as
        /// drawn, clear of the bar as well; 0 where the room there does not hold both. It is decided for the landing
        /// alone: the view keeps that lowering all the way, so that the way there does not swerve down and back up
        /// as the size changes and the room with it.
        float besidesLowered = 0;
        /// How high on the screen, as a share of its height, the place it looks at keeps at least, as `measureLowest`
        /// last gave it for the screen's shape.
        float lowest = 0;
        Velder::Delegate<float()> measureLowest;
    };
    /// Measures the flight's lowest height again, for the screen as it stands: a menu that it keeps above stands
    /// otherwise on a screen that has turned on the way.
    static void MeasureLowest(Flight& flight);
    /// Gives a flight to show a subject its size and its end for the screen's shape.
    void AimAtSubject(Flight& flight) const;
    /// Where a flight ends with the view at `size`.
    Velder::Vector3 FlightEnd(const Flight& flight, float size) const;
    /// How far a flight's view at `size` lowers to take what stands `besides` its subject, as drawn, clear of the bar
    /// too, where it lands over a menu and can; 0 otherwise.
    float BesidesLowered(const Flight& flight, float size) const;
    Flight _flight;
    /// The close-up that the last flight to show something landed on, while the camera stays there: a change of the
    /// screen's shape brings it to that close-up's size for the new shape.
    std::optional<Flight> _heldCloseUp;
    /// Width over height of the narrowest screen whose picture the initial camera was framed for; 0 frames by
    /// height alone.
    float _framedAspect = 0;
    /// A screen wider than the framed one, short of the width that shows `_wideRow`, keeps the framed picture's left
    /// edge and shows the added width on its right, for a map whose neighbouring island lies just beyond the framed
    /// picture's left edge: centred, the edge would cut it in two.
    bool _keepFramedLeft = false;
    /// Where an upright view's centre lies from the framed picture's centre, right and up, in world units: upright,
    /// the view shows only a part of the framed width, and this chooses the islands that it opens on. It holds for a
    /// view as wide as the framed height; a squarer screen's wider view stands as much nearer the middle as it shows
    /// more of the width.
    Velder::Vector2 _uprightShift;
    /// Width over height of the narrowest upright screen that shows the framed picture's whole width, as a square one
    /// does, or, where the map says where its opening islands lie, their whole row; the view widens to it from a
    /// phone's shape, which shows as wide a view as the framed height. 1, square, by default.
    float _uprightWholeWidth = 1;
    /// How far below the framed picture's centre, in world units, an upright view that shows the whole width from
    /// `_uprightWholeWidth` on stands, from there to a tablet's shape, coming in from a phone's and going out towards
    /// square: it shows more height than the islands need, and would have them low under a band of sky. 0 for none.
    float _uprightLift = 0;
    /// How far below the framed picture's centre, in world units, a phone held upright stands, and a narrower screen:
    /// framed by its height, the islands of the framed picture's lower half would stand low under a band of sky, the
    /// second island at half to three quarters of the screen's height. 0 for none.
    float _uprightPhoneLift = 0;
    /// Where the islands that the map opens on lie in the framed picture, their signs and bubbles with them: from its
    /// centre, in world units along the view's right and up. Empty for a map that the framing alone places.
    Velder::Rect _openingIslands;
    /// Their rocks' lower edge from left to right, as points in the same units, straight between two: above a column
    /// of the HUD's buttons that reaches under the islands' side, only what stands over the column keeps clear of it,
    /// where the rectangle's foot, the lowest rock's tip, stands far lower. Empty keeps the rectangle's foot.
    std::vector<Velder::Vector2> _openingIslandsFoot;
    /// From where to where along the view's right, in world units from the framed picture's centre, the islands stand
    /// that a square screen and an upright tablet's open on whole, as large as they fit: a map that shows more of its
    /// framed width across would show them small there, in a sky that fills most of the screen. Empty for a map that
    /// keeps the framed width.
    Velder::Vector2 _openingRow;
    /// From where to where along the view's right, in world units from the framed picture's centre, reach the islands
    /// that a screen wider than the framed one shows whole from side to side, the neighbour beyond the framed picture's
    /// side among them, with what the framed shape shows beside them, where it has the width for them a little farther
    /// back than the framed height: keeping the framed picture's side, it would show the added width as an empty sky on
    /// the other side. A narrower one keeps the framed height, and the framed picture's left edge where
    /// `_keepFramedLeft` says so. Empty for none.
    Velder::Vector2 _wideRow;
    /// From where to where along the view's right, in world units from the framed picture's centre, reach the island
    /// that a phone held upright opens on and the next one, with their signs (`_uprightPair`), and the islands that
    /// an upright screen from `_uprightWholeWidth` on shows from side to side, with theirs (`_uprightRow`): such a
    /// screen frames them as large as they fit, so that each name and building stands whole at its side, where a
    /// view measured by the framed height showed a phone's two islands smaller, and a tablet's row in a band of sky
    /// at its sides. A screen narrower than `_uprightWholeWidth` frames the pair, the rest of the row a pan away: a
    /// view that widened from the one to the other across the shapes between would show the row's far island cut at the
    /// side. Squarer screens show more of the framed width, up to all of it on a square one. Empty for a map that the
    /// other fields frame.
    Velder::Vector2 _uprightPair;
    Velder::Vector2 _uprightRow;
    /// How far the upright framing has turned from the pair (0) to the row (1). A window resized across
    /// `_uprightWholeWidth` glides from the one to the other, where the view had jumped some 200 pixels aside in one
    /// frame; a screen that changes shape at one go frames the new shape at once. Below 0 until the first framing.
    float _uprightRowShare = -1;
    float _lastAspect = 0;
    /// How high above the framed picture's centre reaches what stands behind those islands, shown with them where the
    /// screen has the height for it and left out of view where it has not; no higher than them for nothing.
    float _openingBehindTop = 0;
    /// How high above the framed picture's centre its lowest point stands: where the screen has no room to show it
    /// with the islands, the view centres them only as far as leaves it wholly out of view above. 0 bounds nothing.
    float _openingBehindBottom = 0;
    /// The template of the HUD that the map shows over its view, whose canvas scaler says how its canvas scales with
    /// the screen: the clearances below are in that canvas's units.
    std::string _hud;
    /// What the HUD takes of the screen, in its canvas's units: at its top, at its bottom, at its left, and how high
    /// from the bottom a column of buttons at the left reaches, which islands too wide for the room beside it stand
    /// above; held across and upright, where its bar has two rows or soon will.
    Velder::Vector4 _hudClearance;
    Velder::Vector4 _hudClearanceUpright;
    /// The HUD's canvas scaler's reference size and narrowest width, read from `_hud` as the map wakes.
    Velder::Vector2 _hudReference{1280, 720};
    float _hudNarrowestWidth = 0;
    /// How far a screen turns from square towards an upright tablet's before the HUD's buttons take their upright
    /// places, read from `_hud` with the scaler: the clearances change there with them.
    float _hudUprightFrom = 0;
    /// Whether the HUD's column of buttons at the left rises to a place of its own from 4:3 to square, read with it.
    bool _hudColumnRisesAtSquare = false;
    /// The HUD's bar of counters, read with it, and how many counters it lays out: it has a second row upright only
    /// where one row no longer fits.
    Velder::Ref<Velder::GridLayoutGroup> _hudBar;
    int _hudCounters = 0;
    bool _squareUpright = false;
    /// While `_squareUpright`, how far what the cutscene shows reaches from the middle of its view; 0 for unknown.
    float _subjectReach = 0;
    /// While `_squareUpright`, the middle of the island that the cutscene plays on and how far that reaches across
    /// from it; a reach of 0 for unknown.
    Velder::Vector3 _uprightMiddle;
    float _uprightReach = 0;
    /// Whether a cutscene's views stand on their island's middle across on a screen of this shape.
    bool CentresUpright(float aspect) const;
    /// The point that the cutscene's view last aimed at, which a screen turned across looks at again.
    std::optional<Velder::Vector3> _cutsceneAim;
    /// A lesson runs on this map, or ended a moment ago: its mentor stands below the islands, which keep to the top of
    /// the room for him rather than stand in its middle, until the lessons are done.
    bool _roomForMentor = false;
    float _withoutALessonFor = 0;
    /// From how low to how high, along the view's up in world units from the framed picture's centre, the islands that
    /// the framed shape and wider ones show reach, rock and all, with what stands on them: while a lesson runs they
    /// stand clear of its mentor. Empty for a map whose framing leaves him room as it stands.
    Velder::Vector2 _lessonIslands;
    /// What a lesson leaves the islands of the screen's height, in the HUD's canvas units: under the bar at the top,
    /// and over the mentor with his bubble beside him at the bottom.
    Velder::Vector2 _lessonRoom;
    /// Where the island just beyond the framed picture's left side ends on its right, along the view's right in world
    /// units from the framed picture's centre; at or right of `_openingRow`'s start for none.
    float _beyondTheLeft = 0;
    /// How far the map's own view lifts its picture on screens of some shapes, as points of width over height and
    /// the share of the screen's height, straight between two, and how far it stands back there, from the first
    /// shape, where it stands as framed, to the framed shape: framed for the picture, the Play button at the bottom
    /// right covers the second island's front from 16:9 to about 3.3:1. Where the last point lifts it by nothing, the
    /// stand-back fades out over the last span. Screens of shapes outside the points keep the view as framed. Empty
    /// for none.
    std::vector<Velder::Vector2> _playButtonLift;
    float _playButtonBack = 1;
    /// While a lesson's mentor has lines to say on a map that names `_lessonIslands`, and the map shows its own view,
    /// the room that he takes below the islands; it stays a moment between two steps, so that the view does not glide
    /// away and back between his lines.
    bool _mentorsRoom = false;
    float _withoutALineFor = 0;
    /// How long the map has shown: the view glides back from the mentor's room only once it shows.
    float _shownFor = 0;
    Velder::Weak<TutorialManager> _tutorials;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stack;
    /// The initial camera's orthographic size as the scene frames it, and the framing that it has now.
    float _framedSize = 0;
    Framing _framing;
};
