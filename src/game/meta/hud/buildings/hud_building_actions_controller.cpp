#include "game/meta/hud/buildings/hud_building_actions_controller.h"

#include "engine/core/maths/geometry.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/back_button_listener.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/buildings/hud_building_contexts.h"
#include "game/meta/hud/hud_camera.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/farm_building.h"
#include "game/meta/map/buildings/habitat_building.h"
#include "game/meta/map/buildings/picture_collider.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/map_core_manager.h"

#include <algorithm>
#include <utility>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::BackButtonListener;
using Tessaro::GUIControl::StackNode;
using Tessaro::GUIControl::UIStackController;

void HUDBuildingActionsController::Describe(TypeBuilder<HUDBuildingActionsController>& type) {
    type.Field("_habitatBuildPanel", &HUDBuildingActionsController::_habitatBuildPanel);
    type.Field("_habitatEmptyPanel", &HUDBuildingActionsController::_habitatEmptyPanel);
    type.Field("_habitatSelectedPanel", &HUDBuildingActionsController::_habitatSelectedPanel);
    type.Field("_farmBuildPanel", &HUDBuildingActionsController::_farmBuildPanel);
    type.Field("_farmSelectedPanel", &HUDBuildingActionsController::_farmSelectedPanel);
    type.Field("_focusArrowPrefab", &HUDBuildingActionsController::_focusArrowPrefab);
    type.Field("_placementHint", &HUDBuildingActionsController::_placementHint);
    type.Field("_arrowOffset", &HUDBuildingActionsController::_arrowOffset);
    type.Field("_narrowWidth", &HUDBuildingActionsController::_narrowWidth);
    type.Field("_narrowRaise", &HUDBuildingActionsController::_narrowRaise);
}
VELDER_REGISTER(HUDBuildingActionsController);

void HUDBuildingActionsController::Awake() {
    _panels = {_habitatBuildPanel, _habitatEmptyPanel, _habitatSelectedPanel, _farmBuildPanel, _farmSelectedPanel};
    for (const Ref<HUDBaseBuildingContext>& panel : _panels) {
        const Ref<RectTransform> rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
        _panelHeights.push_back(rect ? rect->AnchoredPosition().y : 0);
    }
    _canvas = GetComponent<Canvas>();
    _canvasRect = GetComponent<RectTransform>();
    if (_canvasRect) {
        const Vector2 size = _canvasRect->Size();
        _canvasCentre = {size.x * 0.5f, size.y * 0.5f};
    }
}

void HUDBuildingActionsController::Setup(const Ref<UIStackController>& stackController,
                                         const Ref<CameraManager>& cameraManager) {
    _stackController = stackController;
    _cameraManager = cameraManager;
    if (_canvas) {
        if (const Ref<Camera> camera = HUDCamera::Find(stackController)) {
            _canvas->SetWorldCamera(camera);
        }
        _canvas->SetSortingLayerName(kLayerDefault);
    }
}

void HUDBuildingActionsController::ShowMenuForBuilding(const Ref<BaseBuilding>& building) {
    Entity()->SetActive(true);
    ShowPlacementHint(false);
    Ref<HUDBaseBuildingContext> panel = _habitatEmptyPanel;
    if (const auto farm = building.As<FarmBuilding>()) {
        panel = farm->State() == FarmBuildingState::Locked ? _farmBuildPanel : _farmSelectedPanel;
    } else if (const auto habitat = building.As<HabitatBuilding>()) {
        switch (habitat->State()) {
        case HabitatBuildingState::Locked:
            panel = _habitatBuildPanel;
            break;
        case HabitatBuildingState::AwaitingDragon:
            panel = _habitatEmptyPanel;
            break;
        case HabitatBuildingState::Collecting:
        case HabitatBuildingState::AwaitingCollection:
            panel = _habitatSelectedPanel;
            break;
        }
    }
    _activeBuilding = building;
    _activePanel = panel;
    if (panel) {
        panel->Entity()->SetActive(true);
        panel->_buildingInstance = building;
        panel->OnRefresh();
    }
    for (const Ref<HUDBaseBuildingContext>& other : _panels) {
        if (other && other != panel) {
            other->Entity()->SetActive(false);
        }
    }
    PlacePanels();
    // A panel that opens as the last one closes, as the player taps another building, finds the view where the last
    // one had it, and takes it back down in its turn.
    if (std::exchange(_lowering, false)) {
        if (const Ref<CameraManager> cameras = _cameraManager; cameras && cameras->InTransition()) {
            cameras->StopTransition();
        }
        _raisedTo = CameraPosition();
    }
    KeepAboveMenu(building, panel);
}

Vector2 HUDBuildingActionsController::CanvasSize() const {
    // Hidden, the canvas keeps the size that it had when it last showed, on a screen that may have turned since.
    if (_canvas && _canvas->IsRootCanvas() && _canvas->GetRenderMode() != RenderMode::WorldSpace) {
        return Screen::Size() / _canvas->ScaleFactor();
    }
    return _canvasRect ? _canvasRect->Size() : Vector2{};
}

void HUDBuildingActionsController::PlacePanels() {
    if (!_canvasRect) {
        return;
    }
    const float raise = CanvasSize().x < _narrowWidth ? _narrowRaise : 0;
    for (std::size_t index = 0; index < _panels.size() && index < _panelHeights.size(); ++index) {
        if (const Ref<RectTransform> rect = _panels[index] ? _panels[index]->GetComponent<RectTransform>() : nullptr) {
            const Vector2 at = rect->AnchoredPosition();
            if (at.y != _panelHeights[index] + raise) {
                rect->SetAnchoredPosition({at.x, _panelHeights[index] + raise});
            }
        }
    }
}

void HUDBuildingActionsController::ShowPlacementMode(const std::vector<Ref<BaseBuilding>>& buildings) {
    Entity()->SetActive(true);
    // The arrows alone do not say that a tap on a building under one is what the map waits for.
    ShowPlacementHint(!buildings.empty());
    for (const Ref<HUDBaseBuildingContext>& panel : _panels) {
        if (panel) {
            panel->Entity()->SetActive(false);
        }
    }
    ClearPlacementMode();
    _selectionArrows.emplace();
    if (!_focusArrowPrefab || !_canvasRect) {
        return;
    }
    for (const Ref<BaseBuilding>& building : buildings) {
        const Ref<VelderEntity> arrow = Instantiate(_focusArrowPrefab, _canvasRect.As<Transform>());
        arrow->GetTransform()->SetLocalScale(Vector3::One);
        // Over a building with another right behind it, an arrow over its top would stand over that one and seem to
        // point at it; there it points up at the building's foot from the ground in front.
        if (building->HasBuildingBehind()) {
            arrow->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 180));
        }
        arrow->GetTransform()->SetLocalPosition(ArrowPosition(building));
        _selectionArrows->Set(building, arrow);
    }
}

void HUDBuildingActionsController::Hide() {
    Entity()->SetActive(false);
    ShowPlacementHint(false);
    ClearPlacementMode();
    LowerBelowMenu();
}

std::optional<Vector3> HUDBuildingActionsController::CameraPosition() const {
    const Ref<CameraManager> cameras = _cameraManager;
    const Ref<BaseCameraController> controller = cameras ? cameras->CurrentCamera() : nullptr;
    const Ref<Camera> camera = controller ? controller->Camera() : nullptr;
    return camera ? std::optional(camera->GetTransform()->Position()) : std::nullopt;
}

void HUDBuildingActionsController::LowerBelowMenu() {
    if (_lowering) {
        return;
    }
    const std::optional<Vector3> below = std::exchange(_belowMenu, std::nullopt);
    const std::optional<Vector3> raised = std::exchange(_raisedTo, std::nullopt);
    const std::optional<Vector3> now = CameraPosition();
    const Ref<CameraManager> cameras = _cameraManager;
    const Ref<BaseCameraController> controller = cameras ? cameras->CurrentCamera() : nullptr;
    const Ref<Camera> camera = controller ? controller->Camera() : nullptr;
    // A view that the player has moved since, or that a flight is taking elsewhere, is left as it is.
    if (!below || !raised || !now || !camera || cameras->InTransition() || Vector3::Distance(*now, *raised) > kStill) {
        return;
    }
    _belowMenu = below;
    _raisedTo = raised;
    _lowering = true;
    const Callback<> landed(this, [this] {
        _lowering = false;
        _belowMenu.reset();
        _raisedTo.reset();
    });
    cameras->CreateTransitionToWorldObject(*below, kMenuPanTime, 0, camera->orthographicSize, false, landed, landed);
}

void HUDBuildingActionsController::ShowPlacementHint(bool shown) {
    if (_placementHint) {
        _placementHint->SetActive(shown);
    }
}

void HUDBuildingActionsController::ClearPlacementMode() {
    if (!_selectionArrows) {
        return;
    }
    for (const auto& [building, arrow] : *_selectionArrows) {
        if (arrow) {
            Destroy(Ref<SceneObject>(arrow));
        }
    }
    _selectionArrows.reset();
}

Ref<HUDBaseBuildingContext> HUDBuildingActionsController::GetMenuFromContext(BuildingMenuContext context) const {
    switch (context) {
    case BuildingMenuContext::HabitatBuild:
        return _habitatBuildPanel;
    case BuildingMenuContext::HabitatEmpty:
        return _habitatEmptyPanel;
    case BuildingMenuContext::HabitatSelected:
        return _habitatSelectedPanel;
    case BuildingMenuContext::FarmBuild:
        return _farmBuildPanel;
    case BuildingMenuContext::FarmSelected:
        return _farmSelectedPanel;
    }
    return nullptr;
}

void HUDBuildingActionsController::Update() {
    CloseOnBackKey();
    // The window may have turned since the panel opened.
    PlacePanels();
    if (_activePanel) {
        _activePanel->OnUpdate();
    }
    if (!_selectionArrows) {
        return;
    }
    for (const auto& [building, arrow] : *_selectionArrows) {
        if (arrow && building) {
            arrow->GetTransform()->SetLocalPosition(ArrowPosition(building));
        }
    }
}

void HUDBuildingActionsController::CloseOnBackKey() {
    if (!Input::GetKeyDown(KeyCode::Escape)) {
        return;
    }
    // A view on the screen stack stands in front of the map and takes the key. On an empty stack the stack would ask
    // whether to leave the game, with the menu still open behind the question.
    const Ref<UIStackController> stack = _stackController;
    if (stack && StackNode::IsValid(stack->Top())) {
        return;
    }
    const auto listener = stack ? stack->Entity()->GetComponent<BackButtonListener>() : nullptr;
    if (listener && !listener->Take()) {
        return;
    }
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    const Ref<MapCoreManager> map = hub ? hub->MapCoreManager : nullptr;
    const Ref<BuildingsCoreManager> buildings = map ? map->BuildingsManager : nullptr;
    if (!buildings) {
        Hide();
    } else if (_selectionArrows) {
        buildings->ResetPlacementMode();
    } else {
        buildings->DeselectBuilding();
    }
}

Vector3 HUDBuildingActionsController::ArrowPosition(const Ref<BaseBuilding>& building) {
    const Ref<CameraManager> cameras = _cameraManager;
    const Ref<BaseCameraController> controller = cameras ? cameras->CurrentCamera() : nullptr;
    const Ref<Camera> camera = controller ? controller->Camera() : nullptr;
    if (!camera || !_canvasRect) {
        return {};
    }
    // The arrow stands on the top of what the building's picture shows, where a tap reaches that building: the
    // picture's empty margin above may stand over the building behind. One that points up stands at its foot.
    Vector3 anchor = building->GetTransform()->Position();
    if (const Ref<PictureCollider> picture = building->GetComponent<PictureCollider>()) {
        if (const std::optional<Vector3> end =
                building->HasBuildingBehind() ? picture->DrawnFoot() : picture->DrawnTop()) {
            anchor = building->GetTransform()->TransformPoint(*end);
        }
    }
    const Vector3 viewport = camera->WorldToViewportPoint(anchor + _arrowOffset);
    // The canvas grows with a screen wider or taller than its reference.
    const Vector2 size = _canvasRect->Size();
    _canvasCentre = {size.x * 0.5f, size.y * 0.5f};
    return {viewport.x * size.x - _canvasCentre.x, viewport.y * size.y - _canvasCentre.y, 0};
}

std::optional<float> HUDBuildingActionsController::LowestClearOf(const Ref<HUDBaseBuildingContext>& panel) const {
    const Ref<RectTransform> panelRect = panel ? panel->GetComponent<RectTransform>() : nullptr;
    const float canvasHeight = CanvasSize().y;
    if (!panelRect || canvasHeight <= 0) {
        return std::nullopt;
    }
    return panelRect->AnchorMax().y + panelRect->OffsetMax().y / canvasHeight + kMenuClearance;
}

bool HUDBuildingActionsController::ShowsMenu() const {
    return Entity()->IsActiveInHierarchy() && _activePanel && _activePanel->Entity()->IsActiveSelf();
}

float HUDBuildingActionsController::LowestClearOfTheMenu() {
    // The screen may have turned since a panel last showed.
    PlacePanels();
    float lowest = 0;
    for (const Ref<HUDBaseBuildingContext>& panel : _panels) {
        lowest = std::max(lowest, LowestClearOf(panel).value_or(0.f));
    }
    return lowest;
}

void HUDBuildingActionsController::KeepAboveMenu(const Ref<BaseBuilding>& building,
                                                 const Ref<HUDBaseBuildingContext>& panel) {
    const Ref<CameraManager> cameras = _cameraManager;
    const Ref<BaseCameraController> controller = cameras ? cameras->CurrentCamera() : nullptr;
    const Ref<Camera> camera = controller ? controller->Camera() : nullptr;
    // A flight under way, to this building or elsewhere, is left to end where it was sent.
    if (!camera || !building || cameras->InTransition()) {
        return;
    }
    const std::optional<float> clear = LowestClearOf(panel);
    if (!clear) {
        return;
    }
    const float lowest = *clear;
    const Vector3 at = building->GetTransform()->Position();
    const Vector3 seen = camera->WorldToViewportPoint(at);
    if (seen.z <= 0 || seen.y >= lowest) {
        return;
    }
    // The point of the building's level that the camera must centre for the building to stand just above the menu.
    const Ray through = camera->ViewportPointToRay({0.5f, 0.5f + seen.y - lowest, 0});
    const auto distance = Plane::Through(Vector3::Up, at).Raycast(through);
    if (!distance) {
        return;
    }
    const Vector3 centre = PanZoomRotationCameraControllerTileMapExtension::GetCameraPositionForPosition(
        controller, through.GetPoint(*distance));
    // Raised again before it came down, it comes down to where it stood first.
    const Vector3 now = camera->GetTransform()->Position();
    if (!_belowMenu || !_raisedTo || Vector3::Distance(now, *_raisedTo) > kStill) {
        _belowMenu = now;
    }
    _raisedTo.reset();
    cameras->CreateTransitionToWorldObject(centre, kMenuPanTime, 0, camera->orthographicSize, false,
                                           Callback<>(this, [this] { _raisedTo = CameraPosition(); }));
}
