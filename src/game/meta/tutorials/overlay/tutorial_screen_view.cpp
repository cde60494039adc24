#include "game/meta/tutorials/overlay/tutorial_screen_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/raycasters/graphic_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/upright_position.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/recycling/recycling_view.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/views/back_button_listener.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/dialogue/character.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/tutorials/model/tutorial_step_type_model.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UILayersController;
using Tessaro::GUIControl::UIStackController;

VELDER_REGISTER(TutorialArrowHelper);

void TutorialScreenView::Describe(TypeBuilder<TutorialScreenView>& type) {
    type.Field("arrow", &TutorialScreenView::_arrow);
    type.Field("blocker", &TutorialScreenView::_blocker);
    type.Field("raycaster", &TutorialScreenView::_raycaster);
    type.Field("mentor", &TutorialScreenView::_mentor);
    type.Field("textMentor", &TutorialScreenView::_textMentor);
    type.Field("blackScreen", &TutorialScreenView::_blackScreen);
    type.Field("tapContinueLabel", &TutorialScreenView::_tapContinueLabel);
    type.Field("dummyPointer", &TutorialScreenView::_dummyPointer);
    type.Field("character", &TutorialScreenView::_2dCharacter);
    type.Field("containerInsideMentor", &TutorialScreenView::_containerInsideMentor);
    type.Field("tapToContinueButton", &TutorialScreenView::_tapToContinueButton);
    type.Field("mentorOnTheBottomEdge", &TutorialScreenView::_mentorOnTheBottomEdge);
    type.Method("TapSkip", &TutorialScreenView::TapSkip);
}
VELDER_REGISTER(TutorialScreenView);

namespace {

/// How many frames after the screen changes shape the lifted element follows its home, whose window and list take
/// their new places over the first few.
constexpr int kFramesForTheShapeToSettle = 30;

/// The child of each of Orin's poses that draws the rest of him below his bust.
constexpr const char* kBelowTheBust = "Below";
/// The step's parameter that names a thing in the world for the mentor to keep clear of while the view shows it whole.
constexpr const char* kKeepClearKey = "keep_clear";
constexpr const char* kKeepClearBesideKey = "keep_clear_beside";
/// The step's parameter that names the widget that the mentor's line is about, where the step points at nothing.
constexpr const char* kSpeaksOfKey = "speaks_of";
/// How far above what his line is about the mentor may stand, for the screen's height, and still read as near it.
constexpr float kNearTheSubject = 0.15f;
/// How tall, for its width, an upright screen may be that is a tablet's rather than a phone's.
constexpr float kTallestTablet = 1.61f;
/// The sizes that the mentor takes in turn where he finds no clear place on a tablet's bottom edge.
constexpr float kMentorSizesOnATablet[] = {1, 0.9f, 0.8f, 0.75f};
/// The sizes that he takes in turn, on any screen but a phone's held upright, where no place at his full size leaves
/// clear what he must.
constexpr float kSmallerMentorSizes[] = {0.9f, 0.8f, 0.75f, 0.7f};
/// The widths that his bubble takes in turn, as shares of its authored one, where it stands by him only narrower:
/// its words keep their size, its lines their number but one or two more.
constexpr float kNarrowerBubbleShares[] = {1.0f, 0.9f, 0.8f, 0.7f};

/// Whether the screen is a phone's held upright, taller than a tablet's, where a smaller Orin's words would read too
/// small.
bool IsAPhoneHeldUpright(Vector2 screen) {
    return screen.y > kTallestTablet * screen.x;
}

/// How far Orin and his bubble keep in from the screen's sides and top, so that the bubble does not stand pressed
/// against them.
float EdgeMargin(Vector2 screen) {
    return std::max(4.0f, 0.01f * std::min(screen.x, screen.y));
}

/// The areas grown by that much on every side.
std::vector<Rect> Widened(std::vector<Rect> areas, float margin) {
    for (Rect& area : areas) {
        area = Rect{area.x - margin, area.y - margin, area.width + 2 * margin, area.height + 2 * margin};
    }
    return areas;
}

/// The strips along the screen's sides and top that are that far in, as areas for him to keep clear of.
std::vector<Rect> EdgeStrips(Vector2 screen) {
    const float margin = EdgeMargin(screen);
    return {Rect{0, 0, margin, screen.y}, Rect{screen.x - margin, 0, margin, screen.y},
            Rect{0, screen.y - margin, screen.x, margin}};
}

void SetShown(const Ref<VelderEntity>& entity, bool shown) {
    if (entity) {
        entity->SetActive(shown);
    }
}

template <class T>
void Enable(const Ref<T>& component, bool enabled) {
    if (component) {
        component->SetEnabled(enabled);
    }
}

} // namespace

void TutorialScreenView::InitTutorialScreen(const Ref<UIStackController>& stackController,
                                            const Ref<PlayerManager>& playerManager,
                                            Weak<Tessaro::Locale::Localization> localization) {
    _canvas = GetComponent<Canvas>();
    _stackController = stackController;
    const Ref<UILayersController> layers =
        stackController ? stackController->Entity()->GetComponentInParent<UILayersController>() : nullptr;
    _layersController = layers ? layers : FindObjectOfType<UILayersController>();
    if (const Ref<UILayersController> controller = _layersController) {
        const int layer = Layers::NameToLayer(UILayersController::LayerNames.back());
        const Ref<UILayersController::UICameraData> top = controller->GetCameraDataTopByLayer(layer);
        controller->EnableCameraTop(Entity());
        if (_canvas && top && top->Camera) {
            _canvas->SetWorldCamera(top->Camera->GetComponent<Camera>());
        }
    }
    _localization = localization;
    Ref<CameraManager> cameras;
    if (playerManager && playerManager->IsCoreDragons()) {
        cameras = playerManager->MapCoreManager ? playerManager->MapCoreManager->CameraManager : nullptr;
    } else if (playerManager && playerManager->MapManager) {
        cameras = playerManager->MapManager->CameraManager;
    }
    _cameraManager = cameras;
    if (cameras) {
        cameras->DisableTouches();
    }
    Enable(_tapToContinueButton, false);
    TouchedAnyWhere = false;
}

void TutorialScreenView::InitScreenTutorialStep() {
    // A step that was never ended may still hold its element; give it back before forgetting it.
    HideElementHightlighted();
    _objectToPoint = nullptr;
    _arrowOffset.reset();
    _arrowPart = nullptr;
    _mentorViewportPoint.reset();
    _mentorAwaitsTheView = false;
    ShowTapToContinue(false);
    _canTouchAnyWhere = false;
    Enable(_blocker, false);
    SetShown(_arrow, false);
    SetShown(_blackScreen, false);
    SetShown(_mentor, false);
    SetMentorSize(1);
    SetShown(_containerInsideMentor, false);
    Entity()->SetActive(false);
    Enable(_tapToContinueButton, false);
}

void TutorialScreenView::FinishScreenTutorialStep() {
    if (!Entity()) {
        return;
    }
    ShowTapToContinue(false);
    SetShown(_arrow, false);
    SetShown(_blackScreen, false);
    SetShown(_mentor, false);
    SetShown(_containerInsideMentor, false);
    Entity()->SetActive(false);
}

void TutorialScreenView::CloseScreen() {
    if (!Entity()) {
        return;
    }
    if (const Ref<CameraManager> cameras = _cameraManager) {
        cameras->EnableTouches();
    }
    if (const Ref<UILayersController> layers = _layersController) {
        layers->DisableCameraTop(Entity());
    }
}

void TutorialScreenView::InitMatch3D(Weak<Tessaro::Locale::Localization> localization, const Ref<Camera>& camera,
                                     MentorWaitType waitType, const std::string& pose, Callback<> screenClicked) {
    _localization = localization;
    _screenClickedCallback = std::move(screenClicked);
    _canvas = GetComponent<Canvas>();
    if (_canvas) {
        _canvas->SetWorldCamera(camera);
    }
    Entity()->SetActive(true);
    // The tap area takes touches only while a tap anywhere is awaited: over the board it would keep the awaited move
    // from it, and a mentor earlier in the same lesson may have left it on.
    _canTouchAnyWhere = false;
    Enable(_tapToContinueButton, false);
    if (waitType == MentorWaitType::TapOnScreen) {
        AllowTouchesAnyWhere();
    }
    SetShown(_arrow, false);
    Enable(_raycaster, waitType != MentorWaitType::WaitForMove);
    if (_blackScreen) {
        const Vector3 at = _blackScreen->GetTransform()->LocalPosition();
        _blackScreen->GetTransform()->SetLocalPosition({at.x, at.y, -10000});
    }
    if (_mentor) {
        const Vector3 at = _mentor->GetTransform()->LocalPosition();
        _mentor->GetTransform()->SetLocalPosition({at.x, at.y, 0});
    }
    ShowTapToContinue(waitType == MentorWaitType::TapOnScreen);
    if (_2dCharacter) {
        _2dCharacter->SetPose(pose);
    }
}

bool TutorialScreenView::ShowElementPointing(const Ref<TutorialStepTypeModel>& step) {
    return ShowElementPointing(step->ElementNameToPoint, step->ShowBackground, step->PositionOffsetArrow,
                               step->Rotation, false);
}

bool TutorialScreenView::ShowElementPointing(const std::string& elementName, bool showBackground, Vector3 arrowOffset,
                                             float arrowRotation, bool onScaleCamera) {
    Entity()->SetActive(true);
    Enable(_blocker, true);
    if (elementName.empty()) {
        return false;
    }
    const Ref<VelderEntity> element = VelderEntity::Find(elementName);
    if (!element || !element->IsActiveSelf()) {
        return false;
    }
    if (onScaleCamera && _canvas) {
        if (const Ref<Transform> parent = element->GetTransform()->Parent()) {
            if (const Ref<Canvas> canvas = parent->Entity()->GetComponentInParent<Canvas>()) {
                _canvas->GetTransform()->SetLocalScale(canvas->GetTransform()->LocalScale());
            }
        }
    }
    SetShown(_arrow, true);
    SetShown(_blackScreen, showBackground);
    Highlight(element);
    if (_arrow) {
        ShowArrow(arrowRotation);
        PointArrowAt(element, arrowOffset);
    }
    return true;
}

void TutorialScreenView::PointArrowAt(const Ref<VelderEntity>& element, Vector3 offset) {
    _arrowOffset = offset;
    _arrow->GetTransform()->SetPosition(element->GetTransform()->Position());
    _arrow->GetTransform()->SetLocalPosition(_arrow->GetTransform()->LocalPosition() + offset);
}

void TutorialScreenView::PointArrowAtPart(const Ref<VelderEntity>& part) {
    if (!_arrow || !_arrowOffset || !part || !_arrow->IsActiveSelf()) {
        return;
    }
    _arrowPart = part;
    PointArrowAt(part, *_arrowOffset);
}

void TutorialScreenView::PointArrowAtPartFromBelow(const Ref<VelderEntity>& part) {
    if (!_arrow || !_arrowOffset || !part || !_arrow->IsActiveSelf()) {
        return;
    }
    const Vector3 above = *_arrowOffset;
    ShowArrow(180);
    _arrowPart = part;
    PointArrowAt(part, {above.x, -std::abs(above.y), above.z});
    // Its tip under the part's lowest text, such as the label under a picture, rather than over it.
    const Ref<RectTransform> arrow = _arrow->GetTransform().As<RectTransform>();
    if (!arrow) {
        return;
    }
    float lowest = 1e9f;
    for (const Ref<RectTransform>& rect : part->GetComponentsInChildren<RectTransform>()) {
        for (const Vector3& corner : rect->WorldCorners()) {
            lowest = std::min(lowest, corner.y);
        }
    }
    float top = -1e9f;
    for (const Vector3& corner : arrow->WorldCorners()) {
        top = std::max(top, corner.y);
    }
    if (top > lowest) {
        const Vector3 before = arrow->LocalPosition();
        const Vector3 at = arrow->Position();
        arrow->SetPosition({at.x, at.y - (top - lowest), at.z});
        _arrowOffset = *_arrowOffset + (arrow->LocalPosition() - before);
    }
}

bool TutorialScreenView::ShowBuildingPointing(Vector3, bool, Vector3 arrowOffset, float arrowRotation) {
    _arrowOffset.reset();
    _arrowPart = nullptr;
    Entity()->SetActive(true);
    SetShown(_blackScreen, false);
    SetShown(_arrow, true);
    if (_arrow) {
        ShowArrow(arrowRotation);
        _arrow->GetTransform()->SetLocalPosition(arrowOffset);
    }
    return true;
}

void TutorialScreenView::ShowHighlightElement(const Ref<TutorialStepTypeModel>& step,
                                              const std::string& highlightElement) {
    const std::string name = highlightElement.empty() ? step->ElementNameToPoint : highlightElement;
    Entity()->SetActive(true);
    if (name.empty()) {
        return;
    }
    SetShown(_blackScreen, step->ShowBackground);
    Ref<VelderEntity> element = VelderEntity::Find(name);
    if (!element) {
        // Inactive elements are found too: the step lifts them as they are.
        for (const Ref<Transform>& transform : FindObjectsOfType<Transform>(true)) {
            if (transform->Entity()->Name() == name) {
                element = transform->Entity();
                break;
            }
        }
    }
    if (!element) {
        return;
    }
    Highlight(element);
    // What the mentor speaks of is shown by the hand as well as lifted: "tap your dragons here" must say where.
    if (_arrow) {
        SetShown(_arrow, true);
        ShowArrow(step->Rotation);
        PointArrowAt(element, step->PositionOffsetArrow);
    }
}

void TutorialScreenView::HideElementHightlighted() {
    const Ref<VelderEntity> element = _objectToPoint;
    _objectToPoint = nullptr;
    if (!Entity() || !element) {
        return;
    }
    const Ref<Transform> parent = _parentObjectToPoint;
    if (_objectToPointHadParent && !parent) {
        // The guided tap closed the popup that the element belonged to; it has nowhere to go back to.
        Destroy(element);
        return;
    }
    const Ref<RectTransform> rect = element->GetTransform().As<RectTransform>();
    const std::optional<Placement> placement = std::exchange(_objectToPointPlacement, std::nullopt);
    if (rect && placement && parent) {
        rect->SetParent(parent, false);
        rect->SetLocalScale(placement->localScale);
        rect->SetSizeDelta(placement->sizeDelta);
        rect->SetAnchoredPosition(placement->anchoredPosition);
    } else {
        element->GetTransform()->SetParent(parent, true);
    }
    if (parent) {
        element->GetTransform()->SetSiblingIndex(_objectToPointSiblingIndex);
    }
    element->SetLayerRecursively(_objectToPointLayer);
    // A list's cell takes the place that the list gives it now, which the screen's shape may have changed meanwhile.
    if (const Ref<RecyclingView> list = element->GetComponentInParent<RecyclingView>()) {
        list->PlaceVisibleCells();
    }
}

void TutorialScreenView::ShowMentor(const Ref<TutorialStepTypeModel>& step, bool centerOnScreen) {
    if (_2dCharacter) {
        _2dCharacter->SetPose(step->PoseMentor);
    }
    const Ref<Tessaro::Attributes::Attr> parameters = step->Parameters;
    const auto named = [&parameters](const char* key) {
        return parameters && parameters->IsDic() && parameters->AsDic()->ContainsKey(key)
                   ? parameters->AsDic()->GetValue(key)->ToString()
                   : std::string{};
    };
    _keptClearInView = named(kKeepClearKey);
    _keptClearBeside = named(kKeepClearBesideKey);
    _speaksOf = named(kSpeaksOfKey);
    ShowMentor(step->TextMentor, step->ShowBackground, step->PositionOffetMentor, true, false, centerOnScreen);
}

void TutorialScreenView::ShowMentorText(const std::string& key) {
    if (_textMentor) {
        const Ref<Tessaro::Locale::Localization> localization = _localization;
        _textMentor->SetText(localization ? localization->Get(key) : key);
    }
}

void TutorialScreenView::ShowMentor(const std::string& text, bool showBackground, Vector3 offset,
                                    bool onWorldReposition, bool repositionTapOnContinue, bool centerOnScreen) {
    if (_textMentor) {
        const Ref<Tessaro::Locale::Localization> localization = _localization;
        _textMentor->SetText(localization ? localization->Get(text) : text);
    }
    SetShown(_blackScreen, showBackground);
    if (repositionTapOnContinue && _tapContinueLabel) {
        const Ref<Transform> label = _tapContinueLabel->GetTransform();
        const float z = _mentor ? _mentor->GetTransform()->LocalPosition().z : label->LocalPosition().z;
        label->SetLocalPosition({offset.x, label->LocalPosition().y, z});
    }
    Entity()->SetActive(true);
    _mentorViewportPoint.reset();
    if (centerOnScreen) {
        ShowTheWholeMentor(true);
        SetShown(_mentor, true);
        SetShown(_containerInsideMentor, true);
    } else if (onWorldReposition) {
        _mentorViewportPoint = Vector2{offset.x, offset.y};
        StartRoutine(RepositionMentor(*_mentorViewportPoint));
    } else if (_containerInsideMentor) {
        const float z = _mentor ? _mentor->GetTransform()->LocalPosition().z : 0;
        _containerInsideMentor->GetTransform()->SetLocalPosition({offset.x, offset.y, z});
    }
}

void TutorialScreenView::ShowBlockerScreen() {
    Entity()->SetActive(true);
    Enable(_blocker, true);
}

void TutorialScreenView::HideBlockerScreen() {
    Enable(_blocker, false);
}

void TutorialScreenView::AllowTouchesAnyWhere() {
    if (!Entity()) {
        return;
    }
    _canTouchAnyWhere = true;
    Enable(_tapToContinueButton, true);
    ShowTapToContinue(true);
}

void TutorialScreenView::ShowTapToContinue(bool shown) {
    if (!_tapContinueLabel) {
        return;
    }
    _tapContinueLabel->Entity()->SetActive(shown);
    const Ref<RectTransform> text = _textMentor ? _textMentor->GetComponent<RectTransform>() : nullptr;
    if (!text) {
        return;
    }
    // The line takes the bubble's foot where no hint stands there, with the margin that it keeps at the top, so that
    // a lesson that waits for another tap leaves no empty room below its words.
    if (!_textFootWithHint) {
        _textFootWithHint = text->OffsetMin().y;
    }
    const Vector2 foot = text->OffsetMin();
    text->SetOffsetMin({foot.x, shown ? *_textFootWithHint : -text->OffsetMax().y});
}

bool TutorialScreenView::IsMentorShown() const {
    const auto shown = [](const Ref<VelderEntity>& part) { return part && part->IsActiveInHierarchy(); };
    return Entity() && Entity()->IsActiveInHierarchy() && (shown(_mentor) || shown(_containerInsideMentor));
}

bool TutorialScreenView::IsShown() const {
    const auto shown = [](const Ref<VelderEntity>& part) { return part && part->IsActiveInHierarchy(); };
    return IsMentorShown() || (Entity() && Entity()->IsActiveInHierarchy() && (shown(_arrow) || shown(_blackScreen)));
}

void TutorialScreenView::TapSkip() {
    // A line that has not shown yet is not tapped away.
    if (!_canTouchAnyWhere || _mentorAwaitsTheView) {
        return;
    }
    TouchedAnyWhere = true;
    if (_screenClickedCallback) {
        _screenClickedCallback();
    }
}

void TutorialScreenView::OnEnable() {
    // The back button would close the screen under the lesson, leaving its highlighted element with nothing behind.
    if (const auto listener = FindObjectOfType<Tessaro::GUIControl::BackButtonListener>()) {
        listener->Hold(this);
    }
}

void TutorialScreenView::OnDisable() {
    _keptClearInView.clear();
    _keptClearBeside.clear();
    _speaksOf.clear();
    if (const auto listener = FindObjectOfType<Tessaro::GUIControl::BackButtonListener>(true)) {
        listener->Release(this);
    }
}

void TutorialScreenView::OnDestroy() {
    // An element lifted onto the overlay goes back where it came from, rather than dying with the overlay.
    HideElementHightlighted();
}

void TutorialScreenView::Highlight(const Ref<VelderEntity>& element) {
    const Ref<Transform> transform = element->GetTransform();
    const Ref<Transform> parent = transform->Parent();
    _objectToPoint = element;
    _parentObjectToPoint = parent;
    _objectToPointHadParent = static_cast<bool>(parent);
    _objectToPointSiblingIndex = transform->SiblingIndex();
    _objectToPointLayer = element->Layer();
    _objectToPointPlacement.reset();
    if (const Ref<RectTransform> rect = transform.As<RectTransform>()) {
        _objectToPointPlacement = Placement{rect->AnchoredPosition(), rect->SizeDelta(), rect->LocalScale()};
    }
    if (_dummyPointer) {
        if (const Ref<RectTransform> parentRect = parent ? parent.As<RectTransform>() : nullptr) {
            _dummyPointer->SetAnchoredPosition(parentRect->AnchoredPosition());
        }
        transform->SetParent(_dummyPointer, true);
        element->SetLayerRecursively(_dummyPointer->Entity()->Layer());
    }
    _homeArea = HomeArea();
}

void TutorialScreenView::ShowArrow(float degrees) {
    _arrow->GetTransform()->SetLocalEulerAngles({0, 0, degrees});
    _arrow->GetTransform()->SetAsLastSibling();
}

void TutorialScreenView::LateUpdate() {
    WaitForTheLoadingScreen();
    const Vector2 screen = Screen::Size();
    if (const Vector2 before = std::exchange(_screenSize, screen); before != Vector2{} && before != screen) {
        FollowTheScreensShape();
        // What the lifted element's home lays out for the new shape, as a window that stands narrower upright and the
        // list in it, settles over the frame's later steps and the next frames: while it does, the element is placed
        // again wherever its home has moved to.
        _framesFollowingTheShape = kFramesForTheShapeToSettle;
    } else if (_framesFollowingTheShape > 0) {
        --_framesFollowingTheShape;
        if (HomeArea() != _homeArea) {
            FollowTheScreensShape();
        }
    } else if (_mentor && _mentorViewportPoint && _mentor->IsActiveSelf() && !_mentorAwaitsTheView &&
               TopScreen().Get() != _mentorPlacedUnder.Get()) {
        // He keeps clear of what the screen on top shows, and another screen is on top now: back from a level, the
        // loading screen leaves after the lesson has begun, and the map's buttons that it hid would be under him.
        KeepMentorClear(*_mentorViewportPoint);
    }
}

Ref<Transform> TutorialScreenView::TopScreen() const {
    const Ref<UIStackController> stack = _stackController;
    const auto top = stack ? stack->Top() : nullptr;
    return Tessaro::GUIControl::StackNode::IsValid(top) ? top->VelderEntity->GetTransform() : nullptr;
}

void TutorialScreenView::WaitForTheLoadingScreen() {
    Ref<SceneTransitionManager> transitions = _transitions;
    if (!transitions) {
        transitions = Services::Resolve<SceneTransitionManager>({}, nullptr);
        _transitions = transitions;
    }
    const bool loading = transitions && transitions->IsInTransition;
    if (!_canvas || loading == _hiddenUnderLoadingScreen || (loading && !_canvas->IsEnabled())) {
        return;
    }
    _hiddenUnderLoadingScreen = loading;
    _canvas->SetEnabled(!loading);
}

std::array<Vector3, 4> TutorialScreenView::HomeArea() const {
    const Ref<Transform> parent = _parentObjectToPoint;
    const Ref<RectTransform> home = parent ? parent.As<RectTransform>() : nullptr;
    return home ? home->WorldCorners() : std::array<Vector3, 4>{};
}

void TutorialScreenView::FollowTheScreensShape() {
    Canvas::ForceUpdateCanvases();
    if (const Ref<VelderEntity> element = _objectToPoint) {
        HideElementHightlighted();
        if (element) {
            // Back at home, what stands elsewhere upright takes its place for the new shape before it is lifted again.
            if (const Ref<UprightPosition> upright = element->GetComponent<UprightPosition>()) {
                upright->FollowTheParentsShape();
            }
            Canvas::ForceUpdateCanvases();
            Highlight(element);
            if (_arrow && _arrowOffset && _arrow->IsActiveSelf()) {
                const Ref<VelderEntity> part = _arrowPart;
                PointArrowAt(part ? part : element, *_arrowOffset);
            }
        }
    }
    if (_mentor && _mentorViewportPoint && _mentor->IsActiveSelf()) {
        KeepMentorClear(*_mentorViewportPoint);
    }
}

Routine TutorialScreenView::RepositionMentor(Vector2 viewport) {
    co_yield NextFrame{};
    // What he keeps clear of on the map moves with its camera: he comes once it stands still, as after a cutscene on
    // a tablet held upright, where it glides back to the map's own view.
    _mentorAwaitsTheView = true;
    while (IsTheMapsViewMoving()) {
        co_yield NextFrame{};
    }
    _mentorAwaitsTheView = false;
    SetShown(_mentor, true);
    co_yield NextFrame{};
    if (_mentor) {
        KeepMentorClear(viewport);
    }
    SetShown(_containerInsideMentor, true);
}

bool TutorialScreenView::IsTheMapsViewMoving() const {
    const Ref<CameraManager> cameras = _cameraManager;
    return cameras && cameras->InTransition();
}

void TutorialScreenView::StandMentorAt(Vector2 viewport, float bubbleRaise, bool stacked) {
    const Ref<Camera> camera = _canvas ? _canvas->WorldCamera() : nullptr;
    const auto standAt = [&](float viewportY) {
        const Vector3 point =
            camera ? camera->ViewportToWorldPoint({viewport.x, viewportY, camera->nearClipPlane}) : Vector3{};
        _mentor->GetTransform()->SetPosition({point.x, point.y, 100});
        ArrangeMentor(stacked);
    };
    standAt(viewport.y);
    const float height = Screen::Size().y;
    const Ref<RectTransform> picture = _2dCharacter ? _2dCharacter->GetComponent<RectTransform>() : nullptr;
    if (_mentorOnTheBottomEdge && picture && height > 0) {
        standAt(viewport.y - RectTransformUtility::ScreenRect(*picture).y / height);
    }
    const Ref<RectTransform> bubble =
        _containerInsideMentor ? _containerInsideMentor->GetComponent<RectTransform>() : nullptr;
    if (bubble && bubbleRaise != 0 && bubble->Size().y > 0) {
        const float pixelsToAUnit = RectTransformUtility::ScreenRect(*bubble).height / bubble->Size().y;
        if (pixelsToAUnit > 0) {
            bubble->SetAnchoredPosition(bubble->AnchoredPosition() + Vector2{0, bubbleRaise / pixelsToAUnit});
        }
    }
}

std::vector<Rect> TutorialScreenView::AreasToKeepClear() const {
    std::vector<Rect> areas;
    if (const Ref<VelderEntity> element = _objectToPoint) {
        if (const Ref<RectTransform> widget = element->GetComponent<RectTransform>()) {
            areas.push_back(RectTransformUtility::ScreenRect(*widget));
        }
    }
    if (_arrow && _arrow->IsActiveInHierarchy()) {
        if (const Ref<RectTransform> arrow = _arrow->GetComponent<RectTransform>()) {
            areas.push_back(RectTransformUtility::ScreenRect(*arrow));
        }
    }
    // Over an open screen only that screen's own marks count: what lies under it is out of the player's sight.
    const Ref<Transform> screen = TopScreen();
    std::ranges::copy(TutorialKeepClear::MarkedAreas(screen), std::back_inserter(areas));
    if (const Rect area = NamedAreaInView(_keptClearInView); area.width > 0) {
        areas.push_back(area);
    }
    return areas;
}

Rect TutorialScreenView::NamedAreaInView(const std::string& name) const {
    // The thing that the step names counts while no screen covers the map and the view shows it whole: one that the
    // screen's edge cuts stands at the side of the view, where the mentor may stand over it.
    if (name.empty() || TopScreen()) {
        return {};
    }
    const Rect area = WorldScreenArea(VelderEntity::Find(name), true);
    const Rect view = Rect::MinMax({}, Screen::Size());
    return area.width > 0 && view.Holds(area) ? area : Rect{};
}

std::vector<Rect> TutorialScreenView::MentorParts() const {
    std::vector<Rect> parts;
    const Ref<VelderEntity> picture = _2dCharacter ? Ref<VelderEntity>(_2dCharacter->Entity()) : nullptr;
    for (const Ref<VelderEntity>& part : {picture, _containerInsideMentor}) {
        if (const Ref<RectTransform> rect = part ? part->GetComponent<RectTransform>() : nullptr) {
            parts.push_back(RectTransformUtility::ScreenRect(*rect));
        }
    }
    if (const Ref<RectTransform> below = BelowTheBust(); below && picture && !parts.empty()) {
        const Rect rest = RectTransformUtility::ScreenRect(*below);
        parts.front() = parts.front().Union(rest);
    }
    return parts;
}

Ref<RectTransform> TutorialScreenView::BelowTheBust() const {
    const Ref<CharacterPose> pose = _2dCharacter ? _2dCharacter->currentPose : nullptr;
    const Ref<Transform> below = pose ? pose->GetTransform()->Find(kBelowTheBust) : nullptr;
    return below && below->Entity()->IsActiveSelf() ? below.As<RectTransform>() : nullptr;
}

void TutorialScreenView::ShowTheWholeMentor(bool whole) {
    if (!_2dCharacter) {
        return;
    }
    for (const Ref<CharacterPose>& pose : _2dCharacter->poses) {
        if (const Ref<Transform> below = pose ? pose->GetTransform()->Find(kBelowTheBust) : nullptr) {
            below->Entity()->SetActive(whole);
        }
    }
}

bool TutorialScreenView::BubbleAboveMentorsHead() const {
    const std::vector<Rect> parts = MentorParts();
    return parts.size() == 2 && parts[1].y > parts[0].YMax();
}

void TutorialScreenView::SetMentorSize(float size, float figure) {
    if (_mentor) {
        _mentor->GetTransform()->SetLocalScale({size, size, 1});
    }
    if (_2dCharacter) {
        _2dCharacter->GetTransform()->SetLocalScale({figure, figure, 1});
    }
}

bool TutorialScreenView::StandMentorOnTheBottomEdge(Vector2 viewport, Arrangement arrangement) {
    // The screen's edge cuts him where his bust ends.
    ShowTheWholeMentor(false);
    // The lesson's point is where he stands; the nearest clear place moves him along the bottom edge, and his bubble
    // up from beside him as far as its point moves up, unless it stays beside him or above him.
    const Vector2 screen = Screen::Size();
    const bool rising = arrangement == Arrangement::Rising;
    const bool stacked = arrangement == Arrangement::Stacked;
    // His bubble only rises: a clear place below the lesson's point leaves it where it stands by him, since lowered it
    // would come down over his hat.
    const auto standAt = [this, rising, stacked, height = screen.y, start = viewport.y](Vector2 place) {
        StandMentorAt(place, rising ? std::max(0.0f, place.y - start) * height : 0, stacked);
        return MentorParts();
    };
    // A little way in from the screen's sides and top, so that his bubble does not stand pressed against them, and
    // where he stands in the edge's one gap between the HUD's buttons and menus, a little way from them too.
    std::vector<Rect> areas = rising ? AreasToKeepClear() : Widened(AreasToKeepClear(), EdgeMargin(screen));
    std::ranges::copy(EdgeStrips(screen), std::back_inserter(areas));
    standAt(NearestClearPlace(viewport, areas, standAt));
    return AreaCovered(MentorParts(), AreasToKeepClear()) < 1;
}

void TutorialScreenView::KeepMentorClear(Vector2 viewport) {
    _mentorPlacedUnder = TopScreen();
    PlaceMentor(viewport);
    // What the step names to keep clear beside him counts only where, standing over it, he can step aside along the
    // bottom edge with his bubble beside him, no higher than it stood, and leave it clear: where no such place is, on
    // a wide screen whose islands reach down to the buttons, he stands where he did, rather than go with his bubble
    // over another island.
    const Rect beside = _mentorOnTheBottomEdge ? NamedAreaInView(_keptClearBeside) : Rect{};
    const std::vector<Rect> placed = MentorParts();
    if (beside.width <= 0 || placed.size() < 2 || AreaCovered(placed, {beside}) < 1) {
        return;
    }
    // A tablet's screen, held upright, leaves his words easy to read when he stands a little smaller for it.
    const Vector2 screen = Screen::Size();
    const bool uprightTablet = screen.y > screen.x && !IsAPhoneHeldUpright(screen);
    const std::string named = std::exchange(_keptClearInView, _keptClearBeside);
    bool stepped = false;
    for (const float size : kMentorSizesOnATablet) {
        if (size < 1 && !uprightTablet) {
            break;
        }
        SetMentorSize(size);
        const bool clear = StandMentorOnTheBottomEdge(viewport, Arrangement::Beside);
        const std::vector<Rect> parts = MentorParts();
        if (clear && parts.size() >= 2 && parts[1].YMax() <= placed[1].YMax() + 1) {
            stepped = true;
            break;
        }
    }
    _keptClearInView = named;
    if (!stepped) {
        PlaceMentor(viewport);
    }
}

void TutorialScreenView::FitTheBubbleToItsLines() {
    const Ref<RectTransform> bubble =
        _containerInsideMentor ? _containerInsideMentor->GetComponent<RectTransform>() : nullptr;
    const Ref<RectTransform> text = _textMentor ? _textMentor->GetComponent<RectTransform>() : nullptr;
    if (!bubble || !text) {
        return;
    }
    if (!_bubbleSize) {
        _bubbleSize = bubble->SizeDelta();
    }
    const float width = _bubbleSize->x * _bubbleWidthShare;
    float height = _bubbleSize->y;
    const bool narrower = _bubbleWidthShare < 1;
    if (const Vector2 screen = Screen::Size(); screen.y > screen.x || narrower) {
        // Measured at the width that the lines keep. A line that points at nothing is tapped away: its hint comes
        // once it has stood a moment, in the room kept for it below the words, which would shrink them to fit had the
        // bubble been fitted without it. A narrower bubble is as high as its lines then need.
        bubble->SetSizeDelta({width, _bubbleSize->y});
        const bool hinted =
            (_tapContinueLabel && _tapContinueLabel->Entity()->IsActiveSelf()) || !(_arrow && _arrow->IsActiveSelf());
        const float foot = hinted ? _textFootWithHint.value_or(text->OffsetMin().y) : text->OffsetMin().y;
        const float needed = std::ceil(_textMentor->PreferredHeight()) + foot - text->OffsetMax().y;
        height = narrower ? needed : std::min(height, needed);
    }
    if (std::abs(bubble->SizeDelta().y - height) > 0.5f || std::abs(bubble->SizeDelta().x - width) > 0.5f) {
        bubble->SetSizeDelta({width, height});
    }
}

bool TutorialScreenView::StandByHimInANarrowerBubble(Vector2 viewport) {
    for (const float share : kNarrowerBubbleShares) {
        _bubbleWidthShare = share;
        FitTheBubbleToItsLines();
        if (StandMentorOnTheBottomEdge(viewport, Arrangement::Beside) ||
            StandMentorOnTheBottomEdge(viewport, Arrangement::Stacked)) {
            return true;
        }
    }
    _bubbleWidthShare = 1;
    FitTheBubbleToItsLines();
    return false;
}

void TutorialScreenView::PlaceMentor(Vector2 viewport) {
    SetMentorSize(1);
    _bubbleWidthShare = 1;
    FitTheBubbleToItsLines();
    if (_mentorOnTheBottomEdge) {
        const Vector2 screen = Screen::Size();
        const bool uprightTablet = screen.y > screen.x && screen.y <= kTallestTablet * screen.x;
        const bool risen = StandMentorOnTheBottomEdge(viewport, Arrangement::Rising);
        if (risen && !BubbleAboveMentorsHead()) {
            return;
        }
        // Where his bubble would rise clear of his head, alone in the sky, it stands by him if it can, beside him or
        // just above his head, rather than where the room above what he points at low on the screen would hold it,
        // hundreds of pixels from him. Across, he may stand a little smaller for that, as below.
        const auto byHim = [&] {
            return StandMentorOnTheBottomEdge(viewport, Arrangement::Beside) ||
                   StandMentorOnTheBottomEdge(viewport, Arrangement::Stacked);
        };
        if (risen && !uprightTablet) {
            if (byHim()) {
                return;
            }
            if (screen.x > screen.y) {
                for (const float size : kSmallerMentorSizes) {
                    SetMentorSize(size);
                    if (byHim()) {
                        return;
                    }
                }
                SetMentorSize(1);
            }
        }
        // A tablet held upright, no taller than 16:10, keeps a gap on its bottom edge between the HUD's buttons, below
        // the building menu, too small for him at his full size with his bubble beside him: there he stands with the
        // bubble above him, or smaller, and a tablet's screen leaves his words easy to read. A phone's would make
        // them too small. Where his bubble would rise clear of his head, alone in the sky, it stands by him this way
        // too if it can.
        if (uprightTablet) {
            for (const float size : kMentorSizesOnATablet) {
                SetMentorSize(size);
                if ((size < 1 && StandMentorOnTheBottomEdge(viewport, Arrangement::Beside)) ||
                    StandMentorOnTheBottomEdge(viewport, Arrangement::Stacked)) {
                    return;
                }
            }
            SetMentorSize(1);
        }
        // Where no place on the edge holds his bubble by him, he stands by what his line is about above the edge, his
        // bubble beside him or above him, as he does where no place on the edge is clear: risen from beside him on a
        // phone held upright, it stood hundreds of pixels above his head over the building's menu. Only where no
        // place there is clear either does it rise alone.
        if (risen) {
            if (StandNearTheSubjectAboveTheEdge(viewport)) {
                return;
            }
            StandMentorOnTheBottomEdge(viewport, Arrangement::Rising);
            return;
        }
        // A screen held across leaves his words easy to read when he stands a little smaller, as he must on a dragon's
        // page, in the gap between the dragon's figure and the screen's foot.
        // Where his bubble then rises clear of his head, alone in the sky, as over the missions popup's list at 16:9,
        // it stands by him at that size if it can, narrower and taller for the room beside the list.
        if (screen.x > screen.y) {
            for (const float size : kSmallerMentorSizes) {
                SetMentorSize(size);
                if (!StandMentorOnTheBottomEdge(viewport, Arrangement::Rising)) {
                    continue;
                }
                if (BubbleAboveMentorsHead() && StandByHimInANarrowerBubble(viewport)) {
                    return;
                }
                StandMentorOnTheBottomEdge(viewport, Arrangement::Rising);
                return;
            }
            SetMentorSize(1);
        }
        // Where no place along the edge leaves clear what the lesson shows, as over the dragons map's building menu
        // on a narrow upright screen, he stands at the lesson's own height instead.
        if (!StandNearTheSubjectAboveTheEdge(viewport)) {
            _mentorOnTheBottomEdge = false;
            PlaceMentor(viewport);
            _mentorOnTheBottomEdge = true;
        }
        return;
    }
    // Above the bottom edge he stands whole, rather than a bust cut off in mid-air.
    ShowTheWholeMentor(true);
    // A lesson's point low enough for him below a wide screen's islands can leave his feet, or the bubble that stands
    // over him near a side, past an upright screen's bottom edge: he stands up onto the screen.
    StandMentorAt(viewport);
    const float height = Screen::Size().y;
    float below = 0;
    float above = 0;
    for (const Rect& part : MentorParts()) {
        below = std::max(below, -part.y);
        above = std::max(above, part.YMax() - height);
    }
    if (height > 0) {
        viewport.y += (below > 0 ? below : -above) / height;
    }
    // Where he covers something with his bubble beside him, it may stand above him instead: a narrow gap, as beside
    // the dragons map's hatchery islet on a tablet held upright, holds the two stacked where it cannot side by side.
    // He keeps in from the screen's sides and top as he does on the bottom edge, and as far from what he keeps clear:
    // with his feet on a locked island's name, upright, he read as standing on its sign.
    std::vector<Rect> kept = AreasToKeepClear();
    std::vector<Rect> areas = Widened(kept, EdgeMargin(Screen::Size()));
    std::ranges::copy(EdgeStrips(Screen::Size()), std::back_inserter(areas));
    std::ranges::copy(EdgeStrips(Screen::Size()), std::back_inserter(kept));
    const auto standAt = [this, &areas](Vector2 place) { return StandMentorBesideOrAbove(place, areas); };
    const std::vector<Rect> widened = areas;
    Vector2 least = NearestClearPlace(viewport, areas, standAt);
    standAt(least);
    // Where no place keeps that far from everything, he keeps clear of it as near as he must.
    if (AreaCovered(MentorParts(), kept) >= 1) {
        areas = kept;
        least = NearestClearPlace(viewport, areas, standAt);
        standAt(least);
    }
    // A tablet's screen, or one held across, leaves his words easy to read when he stands a little smaller, as he must
    // on a tablet held upright beside a dragon's figure on its page, where he would stand over it or over the page's
    // close button. Smaller, he keeps that far from everything if he can: standing whole, he stood against the dragon.
    if (AreaCovered(MentorParts(), kept) < 1) {
        return;
    }
    // A phone's screen, held upright, would make his words too small: there only his figure stands smaller, his
    // bubble as it is, as on a dragon's page, where standing whole he would stand over the food counter or the dragon.
    const bool phone = IsAPhoneHeldUpright(Screen::Size());
    for (const std::vector<Rect>* around : std::array<const std::vector<Rect>*, 2>{&widened, &kept}) {
        areas = *around;
        for (const float size : kSmallerMentorSizes) {
            SetMentorSize(phone ? 1 : size, phone ? size : 1);
            standAt(NearestClearPlace(viewport, areas, standAt));
            if (AreaCovered(MentorParts(), areas) < 1) {
                return;
            }
        }
    }
    areas = kept;
    SetMentorSize(1);
    standAt(least);
}

bool TutorialScreenView::StandNearTheSubjectAboveTheEdge(Vector2 viewport) {
    if (const Ref<RectTransform> bubble =
            _containerInsideMentor ? _containerInsideMentor->GetComponent<RectTransform>() : nullptr;
        bubble && _mentorSideBySide) {
        bubble->SetAnchoredPosition(_mentorSideBySide->second);
    }
    _mentorOnTheBottomEdge = false;
    const bool near = PlaceMentorNearTheSubject(viewport);
    _mentorOnTheBottomEdge = true;
    return near;
}

Rect TutorialScreenView::SubjectArea() const {
    Ref<VelderEntity> subject = _objectToPoint;
    if (!subject && !_speaksOf.empty()) {
        subject = VelderEntity::Find(_speaksOf);
    }
    const Ref<RectTransform> widget = subject ? subject->GetComponent<RectTransform>() : nullptr;
    return widget && subject->IsActiveInHierarchy() ? RectTransformUtility::ScreenRect(*widget) : Rect{};
}

std::vector<Rect> TutorialScreenView::StandMentorBesideOrAbove(Vector2 place, const std::vector<Rect>& areas) {
    StandMentorAt(place);
    const std::vector<Rect> besides = MentorParts();
    const float covered = AreaCovered(besides, areas);
    if (covered < 1) {
        return besides;
    }
    StandMentorAt(place, 0, true);
    const std::vector<Rect> stacked = MentorParts();
    const Rect screen = Rect::MinMax({}, Screen::Size());
    if (AreaCovered(stacked, areas) < covered &&
        std::ranges::all_of(stacked, [&](const Rect& part) { return screen.Holds(part); })) {
        return stacked;
    }
    StandMentorAt(place);
    return besides;
}

bool TutorialScreenView::PlaceMentorNearTheSubject(Vector2 viewport) {
    const Rect subject = SubjectArea();
    const Vector2 screen = Screen::Size();
    if (subject.width <= 0 || screen.x <= 0 || screen.y <= 0) {
        return false;
    }
    ShowTheWholeMentor(true);
    const auto together = [this] {
        Rect all{};
        for (const Rect& part : MentorParts()) {
            all = all.width > 0 ? all.Union(part) : part;
        }
        return all;
    };
    const float margin = EdgeMargin(screen);
    std::vector<Rect> kept = AreasToKeepClear();
    std::ranges::copy(EdgeStrips(screen), std::back_inserter(kept));
    std::vector<Rect> widened = Widened(AreasToKeepClear(), margin);
    std::ranges::copy(EdgeStrips(screen), std::back_inserter(widened));
    // A phone's screen, held upright, would make his words too small: there only his figure stands smaller.
    const bool phone = IsAPhoneHeldUpright(screen);
    std::vector<float> sizes{1};
    sizes.insert(sizes.end(), std::begin(kSmallerMentorSizes), std::end(kSmallerMentorSizes));
    for (const float size : sizes) {
        SetMentorSize(phone ? 1 : size, phone ? size : 1);
        // He looks for his place from just above it, over its middle as far as the screen's sides let him.
        StandMentorAt(viewport);
        const Rect standing = together();
        if (standing.width <= 0) {
            break;
        }
        const float left = std::clamp(subject.Center().x - standing.width / 2, margin,
                                      std::max(margin, screen.x - margin - standing.width));
        const Vector2 start =
            viewport + Vector2{(left - standing.x) / screen.x, (subject.YMax() + 2 * margin - standing.y) / screen.y};
        for (const std::vector<Rect>* areas : std::array<const std::vector<Rect>*, 2>{&widened, &kept}) {
            const auto standAt = [this, areas](Vector2 place) { return StandMentorBesideOrAbove(place, *areas); };
            standAt(NearestClearPlace(start, *areas, standAt));
            // Only a place that covers nothing and stands by it will do.
            const Rect placed = together();
            if (AreaCovered(MentorParts(), kept) < 1 && placed.y >= subject.y &&
                placed.y - subject.YMax() <= kNearTheSubject * screen.y) {
                return true;
            }
        }
    }
    SetMentorSize(1);
    return false;
}

void TutorialScreenView::ArrangeMentor(bool stacked) {
    const Ref<RectTransform> mentor = _mentor->GetComponent<RectTransform>();
    const Ref<RectTransform> picture = _2dCharacter ? _2dCharacter->GetComponent<RectTransform>() : nullptr;
    const Ref<RectTransform> bubble =
        _containerInsideMentor ? _containerInsideMentor->GetComponent<RectTransform>() : nullptr;
    if (!mentor || !picture || !bubble) {
        return;
    }
    if (!_mentorSideBySide) {
        _mentorSideBySide = std::pair{picture->AnchoredPosition(), bubble->AnchoredPosition()};
    }
    const Rect onScreen = RectTransformUtility::ScreenRect(*mentor);
    const bool fits = onScreen.x >= 0 && onScreen.XMax() <= static_cast<float>(Screen::Width());
    // A figure smaller than the template's keeps the side that faces his bubble where it stood, so that he stands
    // by his words rather than a gap away from them.
    const float shrunk = 1 - picture->LocalScale().x;
    if (fits && !stacked) {
        picture->SetAnchoredPosition(_mentorSideBySide->first + Vector2{shrunk * picture->Size().x / 2, 0});
        bubble->SetAnchoredPosition(_mentorSideBySide->second);
        return;
    }
    // Both are anchored to the mentor's sides, halfway up; stacked, they share its middle.
    const float halfWidth = mentor->Size().x / 2;
    picture->SetAnchoredPosition({halfWidth, -picture->Size().y / 2 * (1 - shrunk)});
    bubble->SetAnchoredPosition({-halfWidth, bubble->Size().y / 2});
}
