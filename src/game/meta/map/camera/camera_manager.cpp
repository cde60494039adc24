#include "game/meta/map/camera/camera_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/exception.h"
#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/upright_position.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/eventsystems/action_event_system.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/billboards/billboards_controller.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_model.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/islands/island_outline.h"
#include "game/meta/model/player_model.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

namespace {

constexpr const char* kMainCamera = "MainCamera";
/// How much of the opening islands' width an upright view that shows their whole row leaves free at each side.
constexpr float kUprightSideRoom = 0.02f;
constexpr const char* kUntagged = "Untagged";
constexpr const char* kTransitionCamera = "TransitionCameraTemp";
/// The screen's shape, width over height, from which a map that names its opening row shows the framed width whole:
/// squarer screens come nearer, to the row on a square one.
constexpr float kRowUntil = 4.f / 3.f;
/// How much farther back than the framed height a screen wider than the framed one may stand to show the map's wide
/// row whole: as far as a phone's 19.5:9 across needs, where the islands still read as large as a lesson needs them.
/// A narrower screen, which would show them small, keeps the framed picture's height.
constexpr float kMostBackForTheWideRow = 1.16f;
/// How much of an upright screen's width and height a flight lets what it shows close up fill.
constexpr float kSubjectShare = 0.8f;
/// How far from the screen's side an island that shows whole keeps, in world units.
constexpr float kIslandMargin = 0.25f;
/// How far a screen's shape may lie from the framed one, which is written to four decimals, and still count as it.
constexpr float kFramedShapeTolerance = 1e-3f;
/// How little a camera may move, in place or in size, and still count as holding its view.
constexpr float kStillDistance = 0.01f;

void Require(bool present, const std::string& name) {
    if (!present) {
        throw ArgumentNullException(name, name + " cannot be null or empty!");
    }
}

float Progress(float elapsed, float duration) {
    return duration > 0 ? std::min(elapsed / duration, 1.f) : 1.f;
}

void CopyCamera(const Camera& from, Camera& to) {
    to.orthographic = from.orthographic;
    to.orthographicSize = from.orthographicSize;
    to.fieldOfView = from.fieldOfView;
    to.nearClipPlane = from.nearClipPlane;
    to.farClipPlane = from.farClipPlane;
    to.depth = from.depth;
    to.cullingMask = from.cullingMask;
    to.clearFlags = from.clearFlags;
    to.backgroundColor = from.backgroundColor;
    to.targetTexture = from.targetTexture;
}

} // namespace

void CameraManager::Describe(TypeBuilder<CameraManager>& type) {
    type.Field("linearCurve", &CameraManager::linearCurve);
    type.Field("_actionEventSystem", &CameraManager::_actionEventSystem);
    type.Field("_initialCameraObject", &CameraManager::_initialCameraObject);
    type.Field("_framedAspect", &CameraManager::_framedAspect);
    type.Field("_keepFramedLeft", &CameraManager::_keepFramedLeft);
    type.Field("_uprightShift", &CameraManager::_uprightShift);
    type.Field("_uprightWholeWidth", &CameraManager::_uprightWholeWidth);
    type.Field("_uprightLift", &CameraManager::_uprightLift);
    type.Field("_uprightPhoneLift", &CameraManager::_uprightPhoneLift);
    type.Field("_openingIslands", &CameraManager::_openingIslands);
    type.Field("_openingRow", &CameraManager::_openingRow);
    type.Field("_wideRow", &CameraManager::_wideRow);
    type.Field("_uprightPair", &CameraManager::_uprightPair);
    type.Field("_uprightRow", &CameraManager::_uprightRow);
    type.Field("_openingBehindTop", &CameraManager::_openingBehindTop);
    type.Field("_openingBehindBottom", &CameraManager::_openingBehindBottom);
    type.Field("_openingIslandsFoot", &CameraManager::_openingIslandsFoot);
    type.Field("_hud", &CameraManager::_hud);
    type.Field("_hudClearance", &CameraManager::_hudClearance);
    type.Field("_hudClearanceUpright", &CameraManager::_hudClearanceUpright);
    type.Field("_lessonIslands", &CameraManager::_lessonIslands);
    type.Field("_lessonRoom", &CameraManager::_lessonRoom);
    type.Field("_beyondTheLeft", &CameraManager::_beyondTheLeft);
    type.Field("_playButtonBack", &CameraManager::_playButtonBack);
    type.Field("_playButtonLift", &CameraManager::_playButtonLift);
}
VELDER_REGISTER(CameraManager);

Ref<VelderEntity> CameraManager::GetCameraObject(const Ref<VelderEntity>& entry) {
    if (!entry) {
        return nullptr;
    }
    const Ref<Camera> camera = entry->GetComponentInChildren<Camera>(true);
    return camera ? Ref<VelderEntity>(camera->Entity()) : nullptr;
}

void CameraManager::SetEntryActive(const Ref<VelderEntity>& entry, bool active) {
    entry->SetActive(active);
    if (const Ref<VelderEntity> cameraObject = GetCameraObject(entry)) {
        cameraObject->SetTag(active ? kMainCamera : kUntagged);
    }
}

void CameraManager::Awake() {
    Cameras.clear();
    const Ref<VelderEntity> initial = GetCameraObject(_initialCameraObject);
    if (const auto billboards = Services::Resolve<BillboardsController>({}, nullptr); billboards && initial) {
        billboards->CameraController = initial->GetComponent<BaseCameraController>();
    }
    ReadHudScaler();
    if (initial) {
        const Ref<Camera> camera = initial->GetComponent<Camera>();
        // Before the camera's controller wakes, so that its zoom counts from the widened size.
        if (camera->orthographic) {
            _framedSize = camera->orthographicSize;
            Reframe();
        }
        _initialFov = camera->orthographicSize;
    }
}

void CameraManager::ReadHudScaler() {
    if (_hud.empty()) {
        return;
    }
    const Ref<VelderEntity> hud = Resources::Load<VelderEntity>(_hud);
    const Ref<CanvasScaler> scaler = hud ? hud->GetComponent<CanvasScaler>() : nullptr;
    if (!scaler) {
        throw ArgumentException("_hud names no template with a canvas scaler: " + _hud);
    }
    _hudReference = scaler->referenceResolution;
    _hudNarrowestWidth = scaler->narrowestWidth;
    _hudBar = hud->GetComponentInChildren<GridLayoutGroup>(true);
    _hudCounters = 0;
    if (_hudBar) {
        for (const Ref<Transform>& child : _hudBar->GetTransform()->Children()) {
            const Ref<LayoutElement> element = child->Entity()->GetComponent<LayoutElement>();
            _hudCounters += child->Entity()->IsActiveSelf() && !(element && element->IgnoreLayout()) ? 1 : 0;
        }
    }
    for (const Ref<UprightPosition>& button : hud->GetComponentsInChildren<UprightPosition>(true)) {
        _hudUprightFrom = std::max(_hudUprightFrom, button->From());
        _hudColumnRisesAtSquare = _hudColumnRisesAtSquare || button->HasASquarePlace();
    }
}

Vector4 CameraManager::HudClearance(Vector2 screen) const {
    const float hudScale = CanvasScaler::ExpandScale(screen, _hudReference, _hudNarrowestWidth);
    // Upright as the HUD's buttons are, which keep their places across a little way past square.
    Vector4 clearance = CanvasScaler::TurnedUpright(screen, _hudUprightFrom) ? _hudClearanceUpright : _hudClearance;
    // The bar takes its second row only where one row no longer fits its width, a little narrower than the buttons'
    // turn: until then it takes the room at the top that it takes across.
    if (_hudBar && _hudCounters > 0) {
        const Ref<RectTransform> bar = _hudBar->GetComponent<RectTransform>();
        const float width = screen.x / hudScale * (bar->AnchorMax().x - bar->AnchorMin().x) + bar->SizeDelta().x;
        if (_hudBar->ColumnsWithin(width, _hudCounters) >= _hudCounters) {
            clearance.x = _hudClearance.x;
        }
    }
    // In shares of the screen's height, as the view's own height scales them into the world.
    return clearance * (hudScale / screen.y);
}

CameraManager::Framing CameraManager::FramingFor(Vector2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) {
        return {};
    }
    const Framing framing = ShapeFraming(screen.x / screen.y);
    // A cutscene composes its own picture.
    if (_squareUpright || _framedSize <= 0) {
        return framing;
    }
    if (_openingIslands.width > 0 && _openingIslands.height > 0) {
        return CentredOnIslands(framing, screen);
    }
    const Framing clear = ClearOfThePlayButton(framing, screen.x / screen.y);
    return _mentorsRoom ? WithRoomForTheMentor(clear, screen) : clear;
}

CameraManager::Framing CameraManager::ClearOfThePlayButton(Framing framing, float aspect) const {
    const std::vector<Vector2>& lifts = _playButtonLift;
    if (lifts.size() < 2 || aspect < lifts.front().x - kFramedShapeTolerance ||
        aspect > lifts.back().x + kFramedShapeTolerance) {
        return framing;
    }
    float lift = lifts.back().y;
    for (std::size_t i = 1; i < lifts.size(); ++i) {
        if (aspect <= lifts[i].x) {
            const float span = lifts[i].x - lifts[i - 1].x;
            lift = Maths::Lerp(lifts[i - 1].y, lifts[i].y,
                               span > 0 ? std::clamp((aspect - lifts[i - 1].x) / span, 0.f, 1.f) : 1.f);
            break;
        }
    }
    // From the narrowest shape the view stands back as it lifts, up to the framed shape. Where the lift comes down to
    // nothing at the widest shape, the stand-back goes with it over the last span, so that the view meets the
    // framing beyond without a jump.
    const float from = lifts.front().x;
    float back =
        Maths::Lerp(1.f, _playButtonBack,
                    _framedAspect > from ? std::clamp((aspect - from) / (_framedAspect - from), 0.f, 1.f) : 1.f);
    const Vector2 lastFrom = lifts[lifts.size() - 2];
    if (lifts.back().y == 0 && lifts.back().x > lastFrom.x && aspect > lastFrom.x) {
        back = Maths::Lerp(back, 1.f, std::clamp((aspect - lastFrom.x) / (lifts.back().x - lastFrom.x), 0.f, 1.f));
    }
    // A view that leaves the island beyond the framed picture's left side out keeps it out as it stands back, moving
    // right as little as that takes, rather than show its near end cut at the left edge.
    const float leftBefore = framing.sideways - _framedSize * framing.widening * aspect;
    framing.widening *= back;
    framing.drop += lift * 2 * _framedSize * framing.widening;
    framing.ownBack = back;
    if (_beyondTheLeft < _openingRow.x && leftBefore >= _beyondTheLeft) {
        framing.sideways =
            std::max(framing.sideways, _beyondTheLeft + kIslandMargin + _framedSize * framing.widening * aspect);
    }
    return framing;
}

CameraManager::Framing CameraManager::WithRoomForTheMentor(Framing framing, Vector2 screen) const {
    const float aspect = screen.x / screen.y;
    // 4:3 and squarer screens show the height that they add below the islands, which leaves him room.
    if (_lessonIslands.y <= _lessonIslands.x || aspect <= kRowUntil + kFramedShapeTolerance) {
        return framing;
    }
    // In shares of the screen's height, as the view's own height scales them into the world.
    const float hudScale = CanvasScaler::ExpandScale(screen, _hudReference, _hudNarrowestWidth);
    const float top = _lessonRoom.x * hudScale / screen.y;
    const float bottom = _lessonRoom.y * hudScale / screen.y;
    const float room = 1 - top - bottom;
    if (room <= 0) {
        return framing;
    }
    const float needs = (_lessonIslands.y - _lessonIslands.x) / (2 * room);
    if (_framedSize * framing.widening < needs) {
        framing.widening = needs / _framedSize;
        framing.ownBack = 1;
        if (!KeepsTheFarIslandOut(framing, aspect) && _wideRow.y > _wideRow.x) {
            const float framedHalf = _framedSize * _framedAspect;
            const float left = std::min(_wideRow.x - kIslandMargin, -framedHalf);
            const float right = std::max(_wideRow.y + kIslandMargin, framedHalf);
            framing.widening = std::max(framing.widening, (right - left) / (2 * _framedSize * aspect));
            framing.sideways = (left + right) / 2;
        }
    }
    const float size = _framedSize * framing.widening;
    // The view's centre, up from the framed picture's, as high as keeps the islands' top under the bar and as low as
    // keeps their foot over the mentor.
    const float lowest = _lessonIslands.y - size * (1 - 2 * top);
    const float highest = _lessonIslands.x + size * (1 - 2 * bottom);
    framing.drop = -std::clamp(-framing.drop, std::min(lowest, highest), highest);
    return framing;
}

bool CameraManager::KeepsTheFarIslandOut(Framing& framing, float aspect) const {
    // How much of the view's width may stand empty beside the opening row where the view moves aside for that.
    constexpr float kMostSkyBesideTheRow = 0.3f;
    if (_openingRow.y <= _openingRow.x || _beyondTheLeft >= _openingRow.x) {
        return false;
    }
    const float half = _framedSize * framing.widening * aspect;
    const float rowLeft = _openingRow.x - kIslandMargin;
    const float rowRight = _openingRow.y + kIslandMargin;
    const float centre = std::max({framing.sideways, _beyondTheLeft + kIslandMargin + half, rowRight - half});
    if (centre - half > rowLeft || rowRight - rowLeft < (1 - kMostSkyBesideTheRow) * 2 * half) {
        return false;
    }
    framing.sideways = centre;
    return true;
}

CameraManager::Framing CameraManager::ShapeFraming(float aspect) const {
    if (_framedAspect <= 0 || aspect <= 0) {
        return {};
    }
    if (aspect > _framedAspect) {
        return WideFraming(aspect);
    }
    if (_squareUpright && CentresUpright(aspect) && _framedSize > 0) {
        return {std::clamp(_uprightReach / (_framedSize * aspect), 1.f, _framedAspect / aspect), 0, 0};
    }
    if (_squareUpright && _subjectReach > 0 && _framedSize > 0) {
        // The framed shape keeps its picture as it stands. Upright the view stands as far back as the island asks, up
        // to the framed picture's whole width: a phone's narrow view, held to the framed height's width, showed a
        // building at the island's side with the island's far third cut away.
        const float farthest = _framedAspect / aspect;
        const float nearest = _framedAspect - aspect < kFramedShapeTolerance ? farthest : 1.f;
        return {std::clamp(_subjectReach / (_framedSize * aspect), nearest, farthest), 0, 0};
    }
    // A cutscene composes its picture for the framed width.
    const bool row = _openingRow.y > _openingRow.x && _framedSize > 0 && !_squareUpright;
    // How wide the view is in the framed picture's heights to show the opening row whole, with a little room at its
    // sides.
    const float rowShown = (_openingRow.y - _openingRow.x) * (1 + 2 * kUprightSideRoom) / (2 * _framedSize);
    if (aspect >= 1) {
        if (!row || rowShown >= _framedAspect) {
            return {_framedAspect / aspect, 0, 0};
        }
        // From 4:3 on the view shows the framed width; a squarer screen comes nearer, down to the row on a square one,
        // where the framed width would show the islands small in a sky that fills most of the screen.
        const float squareness = std::clamp((aspect - 1) / (kRowUntil - 1), 0.f, 1.f);
        Framing framing = WithTheRowWhole({Maths::Lerp(rowShown, _framedAspect, squareness) / aspect, 0, 0}, aspect);
        // The height that the view adds to the framed picture's goes below the islands, from 4:3 on all of it, so
        // that they stand under the bar as the framed shape has them and leave a band of sky above the bottom
        // buttons, where a lesson's mentor stands with his bubble beside him clear of the islands. Centred, the
        // islands reached down behind the buttons with his bubble over the second one. Towards square less of it,
        // none on a square screen, which comes near enough to fill its height. The framed shape keeps its picture
        // as it stands.
        if (_framedAspect - aspect >= kFramedShapeTolerance) {
            framing.drop = _framedSize * (framing.widening - 1) * squareness;
        }
        return framing;
    }
    if (_squareUpright) {
        return {_framedAspect, 0, 0};
    }
    if (_uprightRow.y > _uprightRow.x && _framedSize > 0) {
        return UprightRowFraming(aspect);
    }
    // Upright, a phone shows the world at the scale that it shows it held across, so that an island and its sign
    // read as well: as wide a view as the framed height, a part of the framed picture's width that the player pans
    // across. Squarer screens show more of that width, up to all of it on a square one; the view stands aside of the
    // picture's middle as far as the hidden width leaves room, so that it neither shows beyond the picture's side nor
    // jumps aside as the screen turns square.
    // A map may show the whole width from a shape short of square on, as a tablet's is: its squarer shapes would
    // otherwise show the islands cut at a side, neither whole nor out of view. Where the map says where the islands
    // that it opens on lie, the whole width is their row with a little room at its sides, and more of the framed
    // picture's width only as the screen turns square: the framed picture's whole width would show them small over a
    // sky that fills most of a tablet's screen.
    // A map that names the row that it opens on shows no more than that row upright, which a tablet's shape shows
    // whole and a square one as across.
    const float islandsRow = _openingIslands.width * (1 + 2 * kUprightSideRoom) / (2 * _framedSize);
    const float whole = _openingIslands.width > 0 && _framedSize > 0 ? std::clamp(islandsRow, 1.f, _framedAspect)
                        : row                                        ? std::clamp(rowShown, 1.f, _framedAspect)
                                                                     : _framedAspect;
    float shown = std::max(1.f, row ? std::min(_framedAspect * aspect, whole) : _framedAspect * aspect);
    if (const float phone = 1 / _framedAspect;
        _framedAspect > 1 && _uprightWholeWidth > phone && _uprightWholeWidth < 1) {
        shown =
            std::max(shown, std::clamp(1 + (whole - 1) * (aspect - phone) / (_uprightWholeWidth - phone), 1.f, whole));
    }
    const float aside = _framedAspect > 1 ? (_framedAspect - shown) / (_framedAspect - 1) : 0;
    Framing framing{shown / aspect, -_uprightShift.y, _uprightShift.x * aside};
    // A view that shows the row whole from side to side stands higher over the islands than a phone's, with the more
    // sky the narrower the screen: lowered, it has them in the middle between the bar and the buttons below rather
    // than under a third of the screen's height of sky. It comes in from a phone's shape to the row's, and goes out
    // again from a tablet's towards square, which shows them in the middle as it stands. A phone's own view, as wide
    // as the framed height, lowers by `_uprightPhoneLift`, and a narrower one as far, going over to the row's lift
    // as the screen widens to its shape.
    if (const float phone = 1 / _framedAspect;
        (_uprightLift != 0 || _uprightPhoneLift != 0) && _uprightWholeWidth > phone) {
        constexpr float kTabletShape = 3.f / 4.f;
        const float comesIn = std::clamp((aspect - phone) / (_uprightWholeWidth - phone), 0.f, 1.f);
        const float goesOut = std::clamp((1 - aspect) / (1 - kTabletShape), 0.f, 1.f);
        framing.drop += Maths::Lerp(_uprightPhoneLift, _uprightLift, comesIn) * goesOut;
    }
    return row ? WithTheRowWhole(framing, aspect) : framing;
}

CameraManager::Framing CameraManager::WideFraming(float aspect) const {
    // A cutscene composes its picture for the framed shape's height.
    if (_wideRow.y > _wideRow.x && _framedSize > 0 && !_squareUpright) {
        // The row whole, and what the framed shape shows beside it, which a wider screen keeps in view.
        const float framedHalf = _framedSize * _framedAspect;
        const float left = std::min(_wideRow.x - kIslandMargin, -framedHalf);
        const float right = std::max(_wideRow.y + kIslandMargin, framedHalf);
        if (const float widening = std::max(1.f, (right - left) / (2 * _framedSize * aspect));
            widening <= kMostBackForTheWideRow) {
            return {widening, 0, (left + right) / 2};
        }
    }
    return {1, 0, _keepFramedLeft ? (aspect - _framedAspect) * _framedSize : 0};
}

CameraManager::Framing CameraManager::UprightRowFraming(float aspect) const {
    const float share = _uprightRowShare < 0 ? (FramesTheUprightRow(aspect) ? 1.f : 0.f) : _uprightRowShare;
    if (share <= 0 || share >= 1) {
        return UprightRowFraming(aspect, share >= 1);
    }
    const Framing pair = UprightRowFraming(aspect, false);
    const Framing row = UprightRowFraming(aspect, true);
    // Eased, as the map's flights are: the view sets off and comes to rest gently.
    const float eased = share * share * (3 - 2 * share);
    return {Maths::Lerp(pair.widening, row.widening, eased), Maths::Lerp(pair.drop, row.drop, eased),
            Maths::Lerp(pair.sideways, row.sideways, eased)};
}

void CameraManager::TurnTheUprightRow(float aspect) {
    // A window whose edge is dragged changes shape a little in each frame; a larger change is a screen turned or a
    // window set to a size at one go.
    constexpr float kResizeStep = 0.05f;
    constexpr float kTurnSeconds = 0.4f;
    if (aspect <= 0) {
        return;
    }
    const float target = FramesTheUprightRow(aspect) ? 1.f : 0.f;
    const bool dragged = _lastAspect > 0 && std::abs(aspect - _lastAspect) <= kResizeStep;
    _lastAspect = aspect;
    _uprightRowShare = _uprightRowShare < 0 || !dragged
                           ? target
                           : Maths::MoveTowards(_uprightRowShare, target, Time::UnscaledDeltaTime() / kTurnSeconds);
}

CameraManager::Framing CameraManager::UprightRowFraming(float aspect, bool wholeRow) const {
    const Vector2 row = wholeRow ? _uprightRow : _uprightPair;
    // In the framed picture's heights, as `ShapeFraming` counts how wide a view is.
    const float rowShown = (row.y - row.x + 2 * kIslandMargin) / (2 * _framedSize);
    const float shown = wholeRow ? std::max(rowShown, _framedAspect * aspect) : rowShown;
    // The view stands on the row's middle, and comes to the framed picture's as it shows more of the framed width.
    const float towardsFramed =
        _framedAspect > rowShown ? std::clamp((shown - rowShown) / (_framedAspect - rowShown), 0.f, 1.f) : 1;
    return {shown / aspect, -_uprightShift.y, (row.x + row.y) / 2 * (1 - towardsFramed)};
}

bool CameraManager::FramesTheUprightRow(float aspect) const {
    return _uprightPair.y <= _uprightPair.x || aspect >= _uprightWholeWidth;
}

CameraManager::Framing CameraManager::WithTheRowWhole(Framing framing, float aspect) const {
    // Where the view has room for the row, it stands as near its preferred place as keeps the row whole; a phone's
    // narrower view keeps its place, which shows the row's first island whole and the next one's near end.
    const float half = _framedSize * framing.widening * aspect;
    const float room = (_openingRow.y - _openingRow.x) * kUprightSideRoom;
    const float low = _openingRow.y + room - half;
    const float high = _openingRow.x - room + half;
    if (low <= high + 1e-4f) {
        framing.sideways = std::clamp(framing.sideways, std::min(low, high), std::max(low, high));
    }
    return framing;
}

namespace {

/// Where a view's centre goes along one of its axes to show the span from `low` to `high` in the part of it from
/// `room.x` to `room.y` about its centre: in the middle of that part when it fits, and otherwise as near `preferred`
/// as it can stand without that part reaching past either end of the span. The two meet where the span just fits, so
/// that the view moves smoothly as the screen's shape changes.
float Place(float low, float high, Vector2 room, float preferred) {
    if (high - low <= room.y - room.x) {
        return (low + high - room.x - room.y) / 2;
    }
    return std::clamp(preferred, low - room.x, high - room.y);
}

/// How much farther than the shape's framing a view across may stand to show what stands behind the islands whole: as
/// far as a 16:9 screen and wider ones need, whose room under the bar is the lowest. While a lesson keeps the room
/// below the islands for its mentor, a little only, that they keep the size that his places are chosen for.
constexpr float kMostBackAcross = 1.32f;
constexpr float kMostBackForMentor = 1.06f;

} // namespace

CameraManager::Framing CameraManager::CentredOnIslands(Framing framing, Vector2 screen) const {
    const bool upright = CanvasScaler::TurnedUpright(screen, _hudUprightFrom);
    Vector4 clearance = HudClearance(screen);
    // A column of buttons that rises from 4:3 to square, up under the settings, leaves the islands beside it room to
    // come to the middle, and the whole width from square to its upright turn. They come as it clears their height,
    // slowly at first: the buttons rise from the side's middle, level with the islands' signs.
    if (!upright && _hudColumnRisesAtSquare) {
        const float risen = CanvasScaler::SquareShare(screen);
        clearance.z *= 1 - risen * risen;
    }
    float top = 0;
    const Framing centred = CentredOnIslands(framing, screen, clearance, upright, top);
    const float turned =
        _hudUprightFrom < 1 ? (CanvasScaler::UprightShare(screen) - _hudUprightFrom) / (1 - _hudUprightFrom) : 1;
    if (!upright || turned >= 1) {
        return centred;
    }
    // As the buttons take their upright places, the view that the screen had a pixel squarer, with the column risen
    // under the settings, stays as it stands wherever the buttons leave it clear, and moves only as far as they ask:
    // from there the view goes to the middle of the upright room step by step as the screen turns on towards a
    // tablet's, so that a window narrowed across the turn moves the islands no more than it must.
    Vector4 risen = _hudClearance * (CanvasScaler::ExpandScale(screen, _hudReference, _hudNarrowestWidth) / screen.y);
    risen.z = 0;
    float turnTop = 0;
    const Framing atTheTurn =
        ClearOfTheUprightHud(CentredOnIslands(framing, screen, risen, false, turnTop), screen, clearance, turnTop);
    return {Maths::Lerp(atTheTurn.widening, centred.widening, turned),
            Maths::Lerp(atTheTurn.drop, centred.drop, turned),
            Maths::Lerp(atTheTurn.sideways, centred.sideways, turned)};
}

CameraManager::Framing CameraManager::ClearOfTheUprightHud(Framing framing, Vector2 screen, Vector4 clearance,
                                                           float top) const {
    const Rect& islands = _openingIslands;
    const float size = _framedSize * framing.widening;
    const float half = size * screen.x / screen.y;
    // About the view's centre, in world units, as `CentredOnIslands` places them.
    const float columnRight = -half + clearance.z * 2 * size;
    const float columnTop = -size + clearance.w * 2 * size;
    const float barFoot = size * (1 - 2 * clearance.x);
    if (islands.x - framing.sideways < columnRight) {
        const float foot = IslandsFootBetween(islands.x, columnRight + framing.sideways);
        if (foot + framing.drop < columnTop) {
            framing.drop = columnTop - foot;
        }
    }
    if (top + framing.drop > barFoot) {
        framing.drop = barFoot - top;
    }
    return framing;
}

float CameraManager::IslandsFootBetween(float left, float right) const {
    const std::vector<Vector2>& foot = _openingIslandsFoot;
    if (foot.empty()) {
        return _openingIslands.y;
    }
    const auto at = [&](float x) {
        if (x <= foot.front().x) {
            return foot.front().y;
        }
        for (std::size_t i = 1; i < foot.size(); ++i) {
            if (x <= foot[i].x) {
                const float share = foot[i].x > foot[i - 1].x ? (x - foot[i - 1].x) / (foot[i].x - foot[i - 1].x) : 1;
                return Maths::Lerp(foot[i - 1].y, foot[i].y, share);
            }
        }
        return foot.back().y;
    };
    float lowest = std::min(at(left), at(right));
    for (const Vector2& point : foot) {
        if (point.x > left && point.x < right) {
            lowest = std::min(lowest, point.y);
        }
    }
    return std::max(lowest, _openingIslands.y);
}

CameraManager::Framing CameraManager::CentredOnIslands(Framing framing, Vector2 screen, Vector4 clearance, bool upright,
                                                       float& top) const {
    const Rect& islands = _openingIslands;
    const float preferredSideways = framing.sideways;
    const bool behind = _openingBehindTop > islands.YMax();
    const float whole = std::max(_openingBehindTop, islands.YMax()) - islands.y;
    // Where the view has room for the islands, about its centre in world units.
    Vector2 up;
    const auto fit = [&] {
        const float size = _framedSize * framing.widening;
        const Vector2 across{-size * screen.x / screen.y + clearance.z * 2 * size, size * screen.x / screen.y};
        framing.sideways = Place(islands.x, islands.XMax(), across, preferredSideways);
        // Islands that reach past the room beside the column, as far as its width, stand above it.
        const float intoColumn = across.x - (islands.x - framing.sideways);
        const float overColumn = clearance.z > 0 ? std::clamp(intoColumn / (clearance.z * 2 * size), 0.f, 1.f) : 0;
        const float bottom = std::max(clearance.y, Maths::Lerp(clearance.y, clearance.w, overColumn));
        up = {size * (2 * bottom - 1), size * (1 - 2 * clearance.x)};
    };
    fit();
    // What stands behind the islands shows whole in the room with them, or stays wholly out of view above: any view
    // between would show it cut at the top edge or under the bar. Upright there is height enough for it if the view
    // stands a little back where a column of buttons narrows the room; across, where it need not stand far back. A
    // wider screen's view leaves it out, and so changes at one shape rather than cut it.
    bool showsBehind = behind && up.y - up.x >= whole;
    if (const float room = up.y - up.x;
        behind && !showsBehind && room > 0 &&
        (upright || whole / room <= (_roomForMentor ? kMostBackForMentor : kMostBackAcross))) {
        framing.widening *= whole / room;
        fit();
        showsBehind = true;
    }
    // Where the room has not even the islands' height, the view keeps the framed picture's top edge, with the islands
    // where it shows them as far as the room allows, and shows the added height below them. Centred on the islands
    // alone, the view comes no higher than leaves what stands behind them out of view.
    const bool leavesBehind = behind && !showsBehind && _openingBehindBottom > islands.YMax();
    const auto place = [&] {
        const float size = _framedSize * framing.widening;
        const float onIslands = std::min(_framedSize * (1 - framing.widening), islands.y - up.x);
        if (leavesBehind && _roomForMentor) {
            return UnderTheBar(onIslands, up, size);
        }
        const float centre = Place(islands.y, showsBehind ? _openingBehindTop : islands.YMax(), up, onIslands);
        return leavesBehind ? std::min(centre, _openingBehindBottom - size) : centre;
    };
    // A view that leaves it out on a screen that shows more height than the islands need would have them high over an
    // empty sky: it comes nearer for that, as far as the islands keep their width and height in the room.
    if (const float size = _framedSize * framing.widening, reach = screen.x / screen.y - clearance.z;
        leavesBehind && !_roomForMentor && up.y > up.x && reach > 0) {
        const float share = (up.x + up.y) / (2 * size);
        const float centred = (_openingBehindBottom - islands.Center().y) / (1 - share);
        const float nearest = std::max(islands.width / (2 * reach), islands.height * size / (up.y - up.x));
        if (const float nearer = std::max(centred, nearest); nearer < size) {
            framing.widening *= nearer / size;
            fit();
        }
    }
    framing.drop = -place();
    top = showsBehind ? std::max(_openingBehindTop, islands.YMax()) : islands.YMax();
    return framing;
}

float CameraManager::UnderTheBar(float onIslands, Vector2 up, float size) const {
    // The bar, with the lives' line under it, comes over their signs where the framed top edge stands too near them:
    // lowered for that only as far as what stands behind them stays out of view above. The framed shape too, where
    // the signs would otherwise stand just under the lives' "Full", which would read as a heading over their names.
    const Rect& islands = _openingIslands;
    if (islands.height > up.y - up.x) {
        return onIslands;
    }
    return std::max(onIslands, std::min(islands.YMax() - up.y, _openingBehindBottom - size));
}

void CameraManager::Reframe(bool staysPut, bool comesNoNearer) {
    const Ref<VelderEntity> cameraObject =
        GetCameraObject(_currentCameraObject ? _currentCameraObject : _initialCameraObject);
    if (_framedSize <= 0 || !cameraObject) {
        return;
    }
    const Framing framing = FramingFor(Screen::Size());
    const float factor = framing.widening / _framing.widening;
    if (Maths::Approximately(factor, 1) && Maths::Approximately(framing.drop, _framing.drop) &&
        Maths::Approximately(framing.sideways, _framing.sideways)) {
        return;
    }
    const Ref<Transform> transform = cameraObject->GetTransform();
    const Ref<Camera> camera = cameraObject->GetComponent<Camera>();
    // The view that the map opened on along its row, still untouched, opens so again on the new shape, as a start on
    // that shape does: kept by the framing's shift alone, a view taken across would cut the island at an upright
    // screen's side.
    const bool onOpening = !staysPut && _openedShowing && !_transitionCoroutine.IsRunning() && !_heldCloseUp &&
                           (transform->Position() - _openedShowing->position).Magnitude() <= kStillDistance &&
                           std::abs(camera->orthographicSize - _openedShowing->size) <= kStillDistance;
    if (!onOpening) {
        _openedShowing.reset();
        _openingIslandsShown.clear();
    }
    if (_heldCloseUp && ((transform->Position() - _heldCloseUp->target).Magnitude() > kStillDistance ||
                         std::abs(camera->orthographicSize - _heldCloseUp->size) > kStillDistance)) {
        _heldCloseUp.reset();
    }
    // A cutscene's views stand on their marks, at the middle of the screen whatever its shape, as a cutscene that
    // starts on the new shape shows them: taken aside by the shift between the two shapes' framings, a view turned
    // from a wide screen to an upright one left the island half out of view at the side for the rest of its lines.
    const bool composed = _squareUpright;
    Vector3 shift = staysPut || composed ? Vector3::Zero
                                         : transform->Up() * (_framing.drop - framing.drop) +
                                               transform->Right() * (framing.sideways - _framing.sideways);
    // Turned upright or back across, a cutscene's view stands across on its island's middle or on its aim again.
    if (composed && _uprightReach > 0 && _cutsceneAim && !_transitionCoroutine.IsRunning()) {
        const Vector3 right = transform->Right();
        const Vector3 aim = CentresUpright(Screen::Aspect()) ? _uprightMiddle : *_cutsceneAim;
        const Vector3 across =
            transform->Position() -
            PanZoomRotationCameraControllerTileMapExtension::GetCameraPositionForPosition(CurrentCamera(), aim);
        shift = right * -Vector3::Dot(across, right);
    }
    _framing = framing;
    // A camera that flies to something, or holds a close-up of it, keeps it in the middle of the view: the framed
    // picture's shift is for the views that show the map.
    const bool onSubject = _heldCloseUp || (_transitionCoroutine.IsRunning() && !_flight.toFramedView);
    if (!onSubject) {
        transform->SetPosition(transform->Position() + shift);
    }
    const float sizeBefore = camera->orthographicSize;
    if (const Ref<BaseCameraController> controller = cameraObject->GetComponent<BaseCameraController>()) {
        controller->Reframe(factor);
        // A view that a pan left at one side of the map, turned to a wider or narrower screen, would reach past that
        // side, or hide the other, until the next pan.
        if (!onSubject && !composed && !_transitionCoroutine.IsRunning()) {
            controller->KeepInsideBounds();
        }
    } else {
        camera->orthographicSize *= factor;
    }
    if (comesNoNearer) {
        camera->orthographicSize = std::max(camera->orthographicSize, sizeBefore);
    }
    if (_heldCloseUp) {
        // One that stands aside to keep what it shows clear of the bar stands aside as far as the new shape asks.
        if (_heldCloseUp->clearOfTheBar.empty()) {
            _heldCloseUp->aim = transform->Position();
        }
        _heldCloseUp->fittedSize *= factor;
        MeasureLowest(*_heldCloseUp);
        AimAtSubject(*_heldCloseUp);
        transform->SetPosition(_heldCloseUp->target);
        camera->orthographicSize = _heldCloseUp->size;
    }
    _initialFov *= factor;
    _flight.start = _flight.start + shift;
    if (_flight.toFramedView) {
        _flight.target = _flight.target + shift;
    }
    _flight.size *= factor;
    _flight.fittedSize *= factor;
    if (_flight.subject) {
        MeasureLowest(_flight);
        AimAtSubject(_flight);
    }
    if (onOpening) {
        ShowOpening();
    }
}

void CameraManager::SetSquareUpright(bool square, float subjectReach) {
    _squareUpright = square;
    _subjectReach = square ? subjectReach : 0;
    _uprightReach = 0;
    _cutsceneAim.reset();
    // A cutscene starts with a flight from the map's view and ends on a view of its own, which the map keeps: taken
    // aside by the upright picture's shift, a view that ends on the nest would cut the first island at its side. Where
    // the map's view stands farther back than the cutscene's, as from 16:9 to about 3.3:1 and at 4:3, the flight starts
    // from the map's size, its zoom on that, and eases to the cutscene's: at once, the view would come that much
    // nearer with the zoom, and show the island's top and foot under the letterbox's stripes as they grow.
    Reframe(true, square);
}

CameraManager::View CameraManager::CurrentView() const {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (!cameraObject) {
        return {};
    }
    return {cameraObject->GetTransform()->Position(), cameraObject->GetComponent<Camera>()->orthographicSize, _framing};
}

void CameraManager::HoldAt(const View& view) {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (!cameraObject || view.size <= 0) {
        return;
    }
    cameraObject->GetTransform()->SetPosition(view.position);
    cameraObject->GetComponent<Camera>()->orthographicSize = view.size;
}

void CameraManager::CentreUprightOn(Vector3 islandMiddle, float reach) {
    if (!_squareUpright) {
        return;
    }
    _uprightMiddle = islandMiddle;
    _uprightReach = reach;
    Reframe(true);
}

bool CameraManager::CentresUpright(float aspect) const {
    // Phones, up to 10:16: a tablet's view, held to the island's width, brings its foot down behind the portraits.
    constexpr float kPhonesUntil = 10.f / 16.f;
    return _uprightReach > 0 && aspect > 0 && aspect <= kPhonesUntil;
}

Vector3 CameraManager::AimCutsceneAt(Vector3 point) {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (!_squareUpright || !cameraObject) {
        return point;
    }
    _cutsceneAim = point;
    if (!CentresUpright(Screen::Aspect())) {
        return point;
    }
    const Vector3 right = cameraObject->GetTransform()->Right();
    return point + right * Vector3::Dot(_uprightMiddle - point, right);
}

float CameraManager::StandsBack() const {
    const float aspect = Screen::Aspect();
    if (aspect <= 0) {
        return 1;
    }
    return aspect < 1 ? _framing.widening * aspect : std::max(1.f, _framing.widening);
}

bool CameraManager::FramesOtherwiseThanACutscenesEnd() const {
    const float aspect = Screen::Aspect();
    // The framed shape is written to four decimals, and a phone's shape, its inverse, is a hair narrower than 9:16.
    constexpr float kWidthTolerance = 1e-3f;
    if (_framedAspect <= 1 || aspect <= 0 || aspect >= _framedAspect - kWidthTolerance) {
        return false;
    }
    return aspect >= 1 || ShapeFraming(aspect).widening * aspect > 1 + kWidthTolerance;
}

bool CameraManager::ShowsAnIslandCut(const std::vector<Ref<VelderEntity>>& islands) const {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    const Ref<Camera> camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    const Vector2 screen = Screen::Size();
    if (!camera || screen.x <= 0 || screen.y <= 0) {
        return false;
    }
    const Vector4 hud = HudClearance(screen) * screen.y;
    const bool upright = CanvasScaler::TurnedUpright(screen, _hudUprightFrom);
    float column = upright ? 0 : hud.z;
    if (_hudColumnRisesAtSquare && !upright) {
        column *= 1 - CanvasScaler::SquareShare(screen) * CanvasScaler::SquareShare(screen);
    }
    constexpr float kPixels = 2;
    for (const Ref<VelderEntity>& island : islands) {
        const Rect shown = IslandOutline::Of(island, *camera).Bounds();
        if (shown.width <= 0 || shown.XMax() <= 0 || shown.x >= screen.x || shown.YMax() <= 0 || shown.y >= screen.y) {
            continue;
        }
        const bool atAnEdge = shown.x < -kPixels || shown.y < -kPixels || shown.XMax() > screen.x + kPixels ||
                              shown.YMax() > screen.y + kPixels;
        const bool underTheBar = shown.YMax() > screen.y - hud.x + kPixels;
        const bool underTheButtons = shown.y < hud.y - kPixels;
        const bool underTheColumn = shown.x < column - kPixels && shown.y < hud.w - kPixels;
        if (atAnEdge || underTheBar || underTheButtons || underTheColumn) {
            return true;
        }
    }
    return false;
}

float CameraManager::FittedSize(float framedSize) const {
    // The framed shape is written to four decimals: a screen of that shape keeps the size as it stands.
    constexpr float kFramedWidening = 1e-4f;
    const float widening = _framing.widening / _framing.ownBack;
    return std::abs(widening - 1) < kFramedWidening ? framedSize : framedSize * widening;
}

void CameraManager::LateUpdate() {
    // The room is taken at once, as the lesson's shade comes and its mentor with it, who would otherwise wait for the
    // view to stand still; once he has said his lines the view glides back, rather than jump, where the map shows.
    constexpr float kOpening = 0.5f;
    constexpr float kGlideToTheRoom = 0.6f;
    constexpr float kBetweenTwoLines = 0.3f;
    // Lessons that follow one another leave a frame or two between them, and a step may end its lesson and start the
    // next: the room goes only once none has run for a moment.
    constexpr float kAfterTheLessons = 0.5f;
    _shownFor += Time::UnscaledDeltaTime();
    TurnTheUprightRow(Screen::Aspect());
    const Ref<TutorialManager> tutorials = Tutorials();
    const bool lesson = tutorials && tutorials->IsTutorialStarted();
    _roomForMentor = _roomForMentor || lesson;
    _withoutALessonFor = lesson ? 0 : _withoutALessonFor + Time::UnscaledDeltaTime();
    const bool line = _lessonIslands.y > _lessonIslands.x && tutorials && tutorials->StepGivesTheMentorALine();
    _withoutALineFor = line ? 0 : _withoutALineFor + Time::UnscaledDeltaTime();
    // Only the map's own view makes room for him: a view that a cutscene composed, or a flight to something, keeps
    // what it shows as it shows it.
    const bool room = (line || (_mentorsRoom && _withoutALineFor < kBetweenTwoLines)) &&
                      (_mentorsRoom || (!_transitionCoroutine.IsRunning() && !_heldCloseUp && StandsOnTheOwnView()));
    // A popup over the map keeps the room while it stands: its shade hides the islands, and behind the missions that
    // the first star's line opens, whose next line stands inside them, the view had glided back from the room and
    // taken it again a moment later.
    const Ref<UIStackController> stack = Stack();
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    // Once the lessons are done the islands stand in the middle of their room again, as the map opens for a player past
    // them: kept, the view stood a quarter nearer than at the next start. It glides there once nothing else moves it
    // and no popup stands over the map.
    if (_roomForMentor && !room && !_mentorsRoom && _withoutALessonFor >= kAfterTheLessons &&
        !_transitionCoroutine.IsRunning() && !_heldCloseUp && (!stack || stack->Count() == 0)) {
        const View before = CurrentView();
        _roomForMentor = false;
        Reframe();
        const View after = CurrentView();
        if (cameraObject && _shownFor > kOpening &&
            ((after.position - before.position).Magnitude() > kStillDistance ||
             std::abs(after.size - before.size) > kStillDistance)) {
            HoldAt(before);
            FlyBackTo(after, kGlideToTheRoom, 0);
        }
        return;
    }
    if (room == _mentorsRoom || (_mentorsRoom && stack && stack->Count() > 0)) {
        Reframe();
        return;
    }
    _mentorsRoom = room;
    if (room || _shownFor <= kOpening || !cameraObject || _transitionCoroutine.IsRunning() || _heldCloseUp) {
        Reframe();
        return;
    }
    const View before = CurrentView();
    Reframe();
    const View after = CurrentView();
    if ((after.position - before.position).Magnitude() > kStillDistance ||
        std::abs(after.size - before.size) > kStillDistance) {
        HoldAt(before);
        FlyBackTo(after, kGlideToTheRoom, 0);
    }
}

bool CameraManager::StandsOnTheOwnView() const {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (!cameraObject || _ownView.size <= 0) {
        return false;
    }
    // The own view as a flight back refits it to the screen's shape now.
    const Ref<Transform> transform = cameraObject->GetTransform();
    const Vector3 refit = transform->Up() * (_ownView.framing.drop - _framing.drop) +
                          transform->Right() * (_framing.sideways - _ownView.framing.sideways);
    const float size = _ownView.size * (_framing.widening / _ownView.framing.widening);
    return (transform->Position() - (_ownView.position + refit)).Magnitude() <= kStillDistance &&
           std::abs(cameraObject->GetComponent<Camera>()->orthographicSize - size) <= kStillDistance;
}

Ref<TutorialManager> CameraManager::Tutorials() {
    if (!_tutorials) {
        const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
        _tutorials = hub ? Ref<TutorialManager>(hub->TutorialManager) : nullptr;
    }
    return _tutorials;
}

Ref<UIStackController> CameraManager::Stack() {
    if (!_stack) {
        _stack = Services::Resolve<UIStackController>({}, nullptr);
    }
    return _stack;
}

void CameraManager::OnEnable() {
    Cameras.clear();
    for (const Ref<Transform>& child : GetTransform()->Children()) {
        if (GetCameraObject(child->Entity())) {
            Cameras.push_back(child->Entity());
        }
    }
    for (const Ref<VelderEntity>& entry : Cameras) {
        const bool initial = entry == _initialCameraObject.Get();
        SetEntryActive(entry, initial);
        if (initial) {
            _currentCameraObject = entry;
            if (const auto controller = GetCameraObject(entry)->GetComponent<BaseCameraController>()) {
                controller->SetEnabled(true);
                if (!controller->EventSystem()) {
                    controller->SetEventSystem(_actionEventSystem);
                }
            }
        }
    }
    if (_ownView.size <= 0) {
        _ownView = CurrentView();
    }
    _openedOnSavedPose = RestoreSavedCamera();
    _usualView = CurrentView();
}

void CameraManager::Start() {
    // The scene's own pose, framed for this screen, can reach past the limits that a pan keeps, and the first pan
    // would jump back inside them. The controller has woken by now.
    const Ref<BaseCameraController> controller = CurrentCamera();
    if (!controller || InTransition()) {
        return;
    }
    if (_openedOnSavedPose) {
        _ownView.position = controller->ClampPositionInsideBounds(_ownView.position);
        return;
    }
    controller->KeepInsideBounds();
    _usualView = CurrentView();
    _ownView = _usualView;
}

bool CameraManager::RestoreSavedCamera() {
    if (!_initialCameraObject) {
        return false;
    }
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    if (player && player->Camera && player->Camera->HasPosition()) {
        const Ref<VelderEntity> cameraObject = GetCameraObject(_initialCameraObject);
        CameraModelUtils::SetCameraDataFromModel(player->Camera, cameraObject->GetComponent<Camera>());
        return true;
    }
    return false;
}

Ref<BaseCameraController> CameraManager::CurrentCamera() const {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    return cameraObject ? cameraObject->GetComponent<BaseCameraController>() : nullptr;
}

void CameraManager::DisableTouches() {
    if (_actionEventSystem) {
        _actionEventSystem->SetEnabled(false);
    }
}

void CameraManager::EnableTouches() {
    if (_actionEventSystem) {
        _actionEventSystem->SetEnabled(true);
    }
}

Ref<BaseCameraController> CameraManager::SetCameraController(int position) {
    if (position < 0 || position >= static_cast<int>(Cameras.size())) {
        return nullptr;
    }
    const Ref<VelderEntity> entry = Cameras[static_cast<std::size_t>(position)];
    CreateTransitionToCamera(entry->Name(), 0);
    const Ref<VelderEntity> cameraObject = GetCameraObject(entry);
    return cameraObject ? cameraObject->GetComponent<BaseCameraController>() : nullptr;
}

Ref<VelderEntity> CameraManager::DisableControllers() {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (!cameraObject) {
        throw InvalidOperationException("The camera manager has no active camera");
    }
    for (const Ref<BaseCameraController>& controller : cameraObject->GetComponents<BaseCameraController>()) {
        controller->SetEnabled(false);
    }
    return cameraObject;
}

void CameraManager::EnableController(const Ref<ICameraController>& controller) {
    controller->SetEnabled(true);
    if (!controller->EventSystem()) {
        controller->SetEventSystem(_actionEventSystem);
    }
}

void CameraManager::SwitchToCamera(const std::string& name, Callback<> callback) {
    CreateTransitionToCamera(name, 0, AnimationCurve::EaseInOut(0, 0, 1, 1), std::move(callback));
}

void CameraManager::CreateTransitionToCamera(const std::string& name, float duration, const AnimationCurve& curve,
                                             Callback<> callback) {
    const auto found =
        std::ranges::find_if(Cameras, [&](const Ref<VelderEntity>& entry) { return entry && entry->Name() == name; });
    if (found == Cameras.end()) {
        Debug::LogWarning("CreateTransitionToCamera: Camera '" + name + "' does not exists");
        return;
    }
    if (*found == _currentCameraObject.Get()) {
        Debug::LogWarning("CreateTransitionToCamera: Camera '" + name + "' already active");
        return;
    }
    CreateTransition(*found, duration, curve, true, std::move(callback));
}

void CameraManager::CreateTransition(const Ref<VelderEntity>& entry, float duration, const AnimationCurve& curve,
                                     bool twoSteps, Callback<> callback) {
    const Ref<VelderEntity> from = _currentCameraObject;
    const Ref<Camera> fromCamera = from ? GetCameraObject(from)->GetComponent<Camera>() : nullptr;
    if (from) {
        SetEntryActive(from, false);
    }
    _nextCameraObject = entry;
    const bool running = _transitionCoroutine.IsRunning();
    // Whoever waited for the replaced transition learns that it will not arrive.
    const Callback<> cutShort = running ? _onTransitionCutShort : nullptr;
    _onTransitionEnded = std::move(callback);
    _onTransitionCutShort = nullptr;
    if (duration <= 0 || running) {
        OnEndTransition(true);
        cutShort();
        return;
    }
    if (_transitionCameraObject) {
        DestroyImmediate(_transitionCameraObject);
    }
    _transitionCameraObject = VelderEntity::Create(kTransitionCamera);
    const Ref<Camera> blend = _transitionCameraObject->AddComponent<Camera>();
    if (fromCamera) {
        CopyCamera(*fromCamera, *blend);
        const Ref<Transform> placement = fromCamera->GetTransform();
        const Ref<Transform> copy = _transitionCameraObject->GetTransform();
        copy->SetPosition(placement->Position());
        copy->SetRotation(placement->Rotation());
        copy->SetLocalScale(placement->LossyScale());
    }
    const Ref<Camera> toCamera = GetCameraObject(entry)->GetComponent<Camera>();
    _transitionCoroutine = StartRoutine(TransitionCoroutine(fromCamera, toCamera, duration, twoSteps, curve));
}

Routine CameraManager::TransitionCoroutine(Ref<Camera> fromCamera, Ref<Camera> toCamera, float duration, bool twoSteps,
                                           AnimationCurve curve) {
    Require(static_cast<bool>(fromCamera), "fromCamera");
    Require(static_cast<bool>(toCamera), "toCamera");
    Require(!curve.keys.empty(), "curve");
    Require(static_cast<bool>(_transitionCameraObject), "_transitionCameraObject");
    const Ref<Camera> cam = _transitionCameraObject->GetComponent<Camera>();
    Require(static_cast<bool>(cam), "cam");
    cam->cullingMask = toCamera->cullingMask;
    const Ref<Transform> from = fromCamera->GetTransform();
    const Ref<Transform> to = toCamera->GetTransform();
    const Ref<Transform> blend = cam->GetTransform();
    const auto placeBy = [&](float v) {
        blend->SetPosition(Vector3::Lerp(from->Position(), to->Position(), v));
        blend->SetRotation(Quaternion::Lerp(from->Rotation(), to->Rotation(), v));
        blend->SetLocalScale(Vector3::Lerp(from->LocalScale(), to->LocalScale(), v));
    };
    const auto lensBy = [&](float v) {
        cam->fieldOfView = Maths::Lerp(fromCamera->fieldOfView, toCamera->fieldOfView, v);
        cam->orthographicSize = Maths::Lerp(fromCamera->orthographicSize, toCamera->orthographicSize, v);
        cam->nearClipPlane = Maths::Lerp(fromCamera->nearClipPlane, toCamera->nearClipPlane, v);
        cam->farClipPlane = Maths::Lerp(fromCamera->farClipPlane, toCamera->farClipPlane, v);
    };
    float elapsed = 0;
    while (elapsed <= duration) {
        elapsed += Time::DeltaTime();
        const float v = curve.Evaluate(Progress(elapsed, duration));
        placeBy(v);
        if (!twoSteps) {
            lensBy(v);
        }
        co_yield NextFrame{};
    }
    if (twoSteps) {
        const float half = duration * 0.5f;
        elapsed = 0;
        while (elapsed <= half) {
            elapsed += Time::DeltaTime();
            lensBy(curve.Evaluate(Progress(elapsed, half)));
            co_yield NextFrame{};
        }
    }
    OnEndTransition(true);
}

void CameraManager::CreateTransitionToWorldObject(Vector3 position, float duration, float delay, bool twoSteps,
                                                  Callback<> callback, Callback<> onCutShort) {
    CreateTransitionToWorldObject(position, duration, delay, _initialFov, twoSteps, std::move(callback),
                                  std::move(onCutShort));
}

void CameraManager::FlyBackTo(const View& view, float duration, float delay, Callback<> callback,
                              Callback<> onCutShort) {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (view.size <= 0 || !cameraObject) {
        onCutShort();
        return;
    }
    const Ref<Transform> transform = cameraObject->GetTransform();
    const Vector3 shift = transform->Up() * (view.framing.drop - _framing.drop) +
                          transform->Right() * (_framing.sideways - view.framing.sideways);
    StartFlight(view.position + shift, duration, delay, view.size * (_framing.widening / view.framing.widening), false,
                true, std::move(callback), std::move(onCutShort));
}

namespace {

/// Where a box lies along a direction, from its lowest to its highest reach, with the margin on both sides.
Vector2 SpanAlong(const Bounds& box, Vector3 direction) {
    Vector2 span{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : BoxCorners(box)) {
        span.x = std::min(span.x, Vector3::Dot(corner, direction));
        span.y = std::max(span.y, Vector3::Dot(corner, direction));
    }
    return {span.x - kIslandMargin, span.y + kIslandMargin};
}

/// The middle nearest to `preferred` for a view reaching `half` to each side that shows the span `shown` whole within
/// the part of it from `room.x` to `room.y` about its middle, which the HUD leaves free, and every one of `others`
/// there too or wholly out of view; with `othersCut`, the others may also stand cut at the view's sides. None where
/// there is no such middle.
std::optional<float> MiddleShowingWhole(Vector2 shown, const std::vector<Vector2>& others, float half, Vector2 room,
                                        bool othersCut, float preferred) {
    const float low = shown.y - room.y;
    const float high = shown.x - room.x;
    if (low > high) {
        return std::nullopt;
    }
    constexpr float kTolerance = 1e-4f;
    const auto clear = [&](const Vector2& other, float middle) {
        const bool inRoom = other.x >= middle + room.x - kTolerance && other.y <= middle + room.y + kTolerance;
        const bool outOfView = other.y <= middle - half + kTolerance || other.x >= middle + half - kTolerance;
        const bool cutAtASide = othersCut && (other.x < middle - half || other.y > middle + half);
        return inRoom || outOfView || cutAtASide;
    };
    std::vector<float> candidates{std::clamp(preferred, low, high), low, high};
    for (const Vector2& other : others) {
        for (const float middle : {other.y - room.y, other.x - room.x, other.y + half, other.x - half}) {
            candidates.push_back(middle);
        }
    }
    std::optional<float> best;
    for (const float middle : candidates) {
        const bool allClear = std::ranges::all_of(others, [&](const Vector2& other) { return clear(other, middle); });
        if (middle >= low - kTolerance && middle <= high + kTolerance && allClear &&
            (!best || std::abs(middle - preferred) < std::abs(*best - preferred))) {
            best = middle;
        }
    }
    return best;
}

} // namespace

void CameraManager::ReturnToOwnViewShowing(const std::vector<Bounds>& islands, float duration, float delay,
                                           Callback<> callback, Callback<> onCutShort) {
    FlyBackTo(OwnViewShowing(islands), duration, delay, std::move(callback), std::move(onCutShort));
}

void CameraManager::OpenShowing(const std::vector<Bounds>& islands) {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (!_openedOnSavedPose || !cameraObject || InTransition()) {
        return;
    }
    _openingIslandsShown = islands;
    _openingLookedAt = cameraObject->GetTransform()->Position();
    ShowOpening();
}

void CameraManager::ShowOpening() {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    const View view = cameraObject ? OwnViewShowing(_openingIslandsShown, _openingLookedAt) : View{};
    if (view.size <= 0) {
        _openedShowing.reset();
        return;
    }
    const Ref<Transform> transform = cameraObject->GetTransform();
    const Vector3 shift = transform->Up() * (view.framing.drop - _framing.drop) +
                          transform->Right() * (_framing.sideways - view.framing.sideways);
    transform->SetPosition(view.position + shift);
    const Ref<Camera> camera = cameraObject->GetComponent<Camera>();
    camera->orthographicSize = view.size * (_framing.widening / view.framing.widening);
    _heldCloseUp.reset();
    _usualView = CurrentView();
    _openedShowing = _usualView;
}

void CameraManager::ReturnToUsualViewShowing(Vector3 newIsland, const std::vector<Bounds>& islands, float duration,
                                             float delay) {
    _usualShows = islands;
    _usualLooksAt = newIsland;
    ReturnToUsualView(duration, delay);
}

CameraManager::View CameraManager::ViewShowing(const View& base, const std::vector<Bounds>& islands,
                                               std::optional<Vector3> lookingAt) const {
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (base.size <= 0 || !cameraObject || islands.empty()) {
        return base;
    }
    const Ref<Transform> transform = cameraObject->GetTransform();
    const Vector3 right = transform->Right();
    // The view as a flight back refits it to the screen's shape now.
    const Vector3 refit = transform->Up() * (base.framing.drop - _framing.drop) +
                          transform->Right() * (_framing.sideways - base.framing.sideways);
    const float half = base.size * (_framing.widening / base.framing.widening) * Screen::Aspect();
    const float own = Vector3::Dot(base.position + refit, right);
    // The island that the camera looks at: the one under the middle of the view, or else the nearest to it.
    const float looking = Vector3::Dot(lookingAt.value_or(transform->Position()), right);
    std::vector<Vector2> spans;
    for (const Bounds& island : islands) {
        spans.push_back(SpanAlong(island, right));
    }
    const auto apart = [&](const Vector2& span) { return std::max({span.x - looking, looking - span.y, 0.f}); };
    const auto subject = std::ranges::min_element(spans, {}, apart);
    std::vector<Vector2> others = spans;
    others.erase(others.begin() + (subject - spans.begin()));
    // What the HUD leaves free across: the view's width but for the column of buttons at its left, which an island
    // under it would stand cut by.
    const Vector2 screen = Screen::Size();
    const float size = base.size * (_framing.widening / base.framing.widening);
    float column = CanvasScaler::TurnedUpright(screen, _hudUprightFrom) ? 0 : HudClearance(screen).z;
    if (_hudColumnRisesAtSquare) {
        column *= 1 - CanvasScaler::SquareShare(screen) * CanvasScaler::SquareShare(screen);
    }
    const Vector2 room{-half + column * 2 * size, half};
    // A framing that shows a neighbour's near end at the view's side, as a phone held upright shows where the road
    // goes on, lets the others stand so.
    const bool othersCut = std::ranges::any_of(spans, [&](const Vector2& span) {
        return (span.x < own - half && span.y > own - half) || (span.x < own + half && span.y > own + half);
    });
    const std::optional<float> middle = MiddleShowingWhole(*subject, others, half, room, othersCut, own);
    View view = base;
    if (middle) {
        view.position = view.position + right * (*middle - own);
        if (const Ref<BaseCameraController> controller = cameraObject->GetComponent<BaseCameraController>()) {
            // Within the limits that a pan keeps at the view's own size, whatever the camera's size now.
            view.position = controller->ClampViewInsideBounds(view.position + refit, size) - refit;
        }
    }
    return view;
}

void CameraManager::CreateTransitionToWorldObject(Vector3 position, float duration, float delay, float size,
                                                  bool twoSteps, Callback<> callback, Callback<> onCutShort) {
    StartFlight(position, duration, delay, size, twoSteps, false, std::move(callback), std::move(onCutShort));
}

void CameraManager::CreateTransitionToSubject(Vector3 position, float duration, float delay, float size,
                                              const Bounds& subject, Callback<> callback, Callback<> onCutShort,
                                              const std::vector<Ref<VelderEntity>>& clearOfTheBar,
                                              const std::vector<Ref<VelderEntity>>& besides, Delegate<float()> lowest) {
    StartFlight(position, duration, delay, size, true, false, std::move(callback), std::move(onCutShort), subject,
                clearOfTheBar, besides, std::move(lowest));
}

std::optional<Bounds> CameraManager::BubbleBounds(const Ref<VelderEntity>& entity) {
    std::optional<Bounds> bubbles;
    for (const Ref<RectTransform>& bubble : entity->GetComponentsInChildren<RectTransform>()) {
        for (const Vector3& corner : bubble->WorldCorners()) {
            if (bubbles) {
                bubbles->Encapsulate(corner);
            } else {
                bubbles = Bounds{corner, {}};
            }
        }
    }
    return bubbles;
}

Bounds CameraManager::ShownBounds(const Ref<VelderEntity>& entity) {
    Bounds shown = DrawnBounds(entity);
    if (const std::optional<Bounds> bubbles = BubbleBounds(entity)) {
        shown.Encapsulate(*bubbles);
    }
    return shown;
}

void CameraManager::MeasureLowest(Flight& flight) {
    flight.lowest = flight.measureLowest ? flight.measureLowest() : 0;
}

void CameraManager::AimAtSubject(Flight& flight) const {
    flight.size = SubjectSize(flight.fittedSize, flight.aim, *flight.subject);
    flight.besidesLowered = BesidesLowered(flight, flight.size);
    flight.target = FlightEnd(flight, flight.size);
}

namespace {

/// What the parts show together: the whole of each, or only the bubbles over them.
std::optional<Bounds> ShownTogether(const std::vector<Weak<VelderEntity>>& parts, bool bubblesOnly) {
    std::optional<Bounds> shown;
    for (const Weak<VelderEntity>& part : parts) {
        const Ref<VelderEntity> entity = part;
        const std::optional<Bounds> bounds = !entity       ? std::nullopt
                                             : bubblesOnly ? CameraManager::BubbleBounds(entity)
                                                           : CameraManager::ShownBounds(entity);
        if (bounds && shown) {
            shown->Encapsulate(*bounds);
        } else if (bounds) {
            shown = bounds;
        }
    }
    return shown;
}

/// Where the parts stand on the ground.
std::vector<Vector3> Feet(const std::vector<Weak<VelderEntity>>& parts) {
    std::vector<Vector3> feet;
    for (const Weak<VelderEntity>& part : parts) {
        if (const Ref<VelderEntity> entity = part) {
            feet.push_back(entity->GetTransform()->Position());
        }
    }
    return feet;
}

} // namespace

Vector3 CameraManager::FlightEnd(const Flight& flight, float size) const {
    if (!flight.subject) {
        return flight.target;
    }
    const std::optional<Bounds> shown = ShownTogether(flight.clearOfTheBar, false);
    if (!shown) {
        return flight.aim;
    }
    const Lowering lowering = ClearOfTheBar(flight.aim, size, *shown, Feet(flight.clearOfTheBar), flight.lowest);
    float lowered = std::max(lowering.lowered, std::min(flight.besidesLowered, lowering.room));
    // The bubbles that show over what stands beside it keep their size on the screen as the view's size changes, and
    // a dragon that it flies to moves on its way: they are measured as the view comes.
    if (ShownTogether(flight.besides, true)) {
        lowered = std::max(lowered, lowering.Besides(*ShownTogether(flight.besides, false), flight.aim));
    }
    return flight.aim + lowering.up * lowered;
}

float CameraManager::BesidesLowered(const Flight& flight, float size) const {
    const std::optional<Bounds> shown = ShownTogether(flight.clearOfTheBar, false);
    std::optional<Bounds> besides;
    for (const Weak<VelderEntity>& part : flight.besides) {
        if (const Ref<VelderEntity> entity = part) {
            const Bounds drawn = DrawnBounds(entity);
            if (besides) {
                besides->Encapsulate(drawn);
            } else {
                besides = drawn;
            }
        }
    }
    // Only a view that lands over a building's menu brings the islet's roofs out from under the bar: the other
    // flights keep to the bubbles over it.
    if (!flight.subject || !flight.measureLowest || !shown || !besides) {
        return 0;
    }
    return ClearOfTheBar(flight.aim, size, *shown, Feet(flight.clearOfTheBar), flight.lowest)
        .Besides(*besides, flight.aim);
}

float CameraManager::Lowering::Besides(const Bounds& besides, Vector3 aim) const {
    // What stands beside it, and shows in the view, comes clear of the bar whole or stays as it stands: a roof or a
    // bubble half under the bar would read no better.
    const Vector2 beside = Span(besides, aim);
    const float needed = beside.y - barFoot;
    return needed > lowered && needed <= room && beside.x < size ? needed : 0;
}

Vector2 CameraManager::Lowering::Span(const Bounds& bounds, Vector3 aim) const {
    Vector2 lowHigh{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const Vector3& corner : BoxCorners(bounds)) {
        const float along = Vector3::Dot(corner - aim, up);
        lowHigh = {std::min(lowHigh.x, along), std::max(lowHigh.y, along)};
    }
    return lowHigh;
}

CameraManager::Lowering CameraManager::ClearOfTheBar(Vector3 aim, float size, const Bounds& shown,
                                                     const std::vector<Vector3>& feet, float lowest) const {
    const Vector2 screen = Screen::Size();
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (screen.x <= 0 || screen.y <= 0 || !cameraObject) {
        return {};
    }
    const Vector4 clearance = HudClearance(screen);
    // About the view's axis, in world units: an orthographic view shows `size` above it and below it.
    Lowering lowering;
    lowering.size = size;
    lowering.up = cameraObject->GetTransform()->Up();
    lowering.barFoot = size * (1 - 2 * clearance.x);
    const Vector2 subject = lowering.Span(shown, aim);
    // Lowered by that much, the view has what it shows on the HUD's bottom row, or the lowest of their feet on the
    // height that they keep above.
    float lowestFoot = 0;
    for (const Vector3& foot : feet) {
        lowestFoot = std::min(lowestFoot, Vector3::Dot(foot - aim, lowering.up));
    }
    lowering.room =
        std::max(0.f, std::min(subject.x - size * (2 * clearance.y - 1), lowestFoot + size * (1 - 2 * lowest)));
    lowering.lowered = std::clamp(subject.y - lowering.barFoot, 0.f, lowering.room);
    return lowering;
}

Bounds CameraManager::DrawnBounds(const Ref<VelderEntity>& entity) {
    std::optional<Bounds> drawn;
    for (const Ref<Renderer>& part : entity->GetComponentsInChildren<Renderer>()) {
        if (drawn) {
            drawn->Encapsulate(part->WorldBounds());
        } else {
            drawn = part->WorldBounds();
        }
    }
    return drawn.value_or(Bounds{entity->GetTransform()->Position(), {}});
}

float CameraManager::SubjectSize(float size, Vector3 position, const Bounds& subject) const {
    const float aspect = Screen::Aspect();
    const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
    if (aspect >= 1 || !cameraObject) {
        return size;
    }
    // An orthographic view shows `size` above and below its axis and `size * aspect` to each side.
    const Ref<Transform> view = cameraObject->GetTransform();
    float across = 0;
    float up = 0;
    for (const Vector3& corner : BoxCorners(subject)) {
        const Vector3 apart = corner - position;
        across = std::max(across, std::abs(Vector3::Dot(apart, view->Right())));
        up = std::max(up, std::abs(Vector3::Dot(apart, view->Up())));
    }
    const float closest = std::max(size * aspect * aspect, size / _framing.widening);
    const float whole = std::max(across / aspect, up) / kSubjectShare;
    // No farther than `size`, unless that shows the subject too large: a phone's view, which comes nearer than the
    // framed height to show two islands as large as they fit, would otherwise show an opened island filling its width.
    return std::max(whole, std::min(size, closest));
}

void CameraManager::StartFlight(Vector3 position, float duration, float delay, float size, bool twoSteps,
                                bool toFramedView, Callback<> callback, Callback<> onCutShort,
                                std::optional<Bounds> subject, const std::vector<Ref<VelderEntity>>& clearOfTheBar,
                                const std::vector<Ref<VelderEntity>>& besides, Delegate<float()> lowest) {
    const bool running = _transitionCoroutine.IsRunning();
    const Callback<> cutShort = running ? _onTransitionCutShort : nullptr;
    _onTransitionEnded = std::move(callback);
    _onTransitionCutShort = std::move(onCutShort);
    if (duration <= 0 || running) {
        OnEndTransition(!running);
        cutShort();
        // A flight that does not move still arrives, so that the caller's state change is not lost.
        if (running && duration <= 0) {
            _onTransitionEnded();
        }
    }
    if (duration > 0) {
        const Ref<VelderEntity> cameraObject = GetCameraObject(_currentCameraObject);
        const Ref<Camera> camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
        _heldCloseUp.reset();
        _flight = {Vector3::Zero, position, size, toFramedView, subject, size, position, {}, {}};
        _flight.clearOfTheBar.assign(clearOfTheBar.begin(), clearOfTheBar.end());
        _flight.besides.assign(besides.begin(), besides.end());
        _flight.measureLowest = std::move(lowest);
        MeasureLowest(_flight);
        if (subject) {
            AimAtSubject(_flight);
        }
        _transitionCoroutine = StartRoutine(TransitionCoroutine(camera, delay, duration, twoSteps));
    }
}

Routine CameraManager::TransitionCoroutine(Ref<Camera> fromCamera, float secondsDelay, float duration, bool twoSteps) {
    Require(static_cast<bool>(fromCamera), "fromCamera");
    Require(!linearCurve.keys.empty(), "curve");
    const AnimationCurve curve = linearCurve;
    co_yield WaitSeconds{secondsDelay};
    const Ref<Transform> moving = fromCamera->GetTransform();
    _flight.start = moving->Position();
    float elapsed = 0;
    while (elapsed <= duration) {
        elapsed += Time::DeltaTime();
        const float v = curve.Evaluate(Progress(elapsed, duration));
        // The view keeps its size on the way: the place clear of the bar is the one for that size.
        MeasureLowest(_flight);
        const Vector3 end =
            _flight.clearOfTheBar.empty() ? _flight.target : FlightEnd(_flight, fromCamera->orthographicSize);
        moving->SetPosition(Vector3::Lerp(_flight.start, end, v));
        if (!twoSteps) {
            fromCamera->orthographicSize = Maths::Lerp(fromCamera->orthographicSize, _flight.size, v);
        }
        co_yield NextFrame{};
    }
    if (twoSteps) {
        const float half = duration * 0.5f;
        elapsed = 0;
        while (elapsed <= half) {
            elapsed += Time::DeltaTime();
            fromCamera->orthographicSize =
                Maths::Lerp(fromCamera->orthographicSize, _flight.size, curve.Evaluate(Progress(elapsed, half)));
            if (!_flight.clearOfTheBar.empty()) {
                MeasureLowest(_flight);
                moving->SetPosition(FlightEnd(_flight, fromCamera->orthographicSize));
            }
            co_yield NextFrame{};
        }
    }
    if (_flight.subject) {
        _heldCloseUp = _flight;
        _heldCloseUp->target = moving->Position();
        _heldCloseUp->size = fromCamera->orthographicSize;
    }
    OnEndTransition(true);
}

void CameraManager::OnEndTransition(bool sendCallback) {
    if (_transitionCameraObject) {
        DestroyImmediate(_transitionCameraObject);
        _transitionCameraObject = nullptr;
    }
    if (_nextCameraObject) {
        const Ref<VelderEntity> next = _nextCameraObject;
        _currentCameraObject = next;
        _nextCameraObject = nullptr;
        SetEntryActive(next, true);
        if (const auto controller = GetCameraObject(next)->GetComponent<BaseCameraController>()) {
            controller->SetEventSystem(_actionEventSystem);
        }
    }
    if (_transitionCoroutine) {
        const RoutineHandle running = _transitionCoroutine;
        _transitionCoroutine = nullptr;
        StopRoutine(running);
    }
    if (sendCallback) {
        _onTransitionEnded();
    }
}
