/*
 * Hands out a fixed list of UI cameras to views in their order of appearance, setting the world
 * camera, layer and sorting order of their canvases. RefreshCameras takes every listed camera back
 * and walks the views from the start, drawing cameras from the inactive stack; the back of the
 * active stack is the current one. Recorded cameras outlive the walk, so a view whose camera is
 * unchanged is not set up again. Displaying another scene disables the visible views' canvases and
 * files them under the scene being left; the walk passes over them until they are given back.
 */
#include "framework/ui/control/layers/ui_layers_controller.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/control/layers/ui_3d_camera.h"
#include "framework/ui/control/views/ui_view_controller.h"

#include <algorithm>
#include <cmath>

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

bool IsWorldSpace(const Ref<Canvas>& canvas) {
    return canvas->GetRenderMode() == RenderMode::WorldSpace;
}

// Null when the data names no entity, so callers test the result before using it.
Ref<Velder::Camera> CameraOf(const UICameraData& data) {
    return data.Camera ? data.Camera->GetComponent<Velder::Camera>() : nullptr;
}

} // namespace

// Layer is not registered, because InitializeCamera derives it from the layer name on waking.
void UICameraData::Describe(TypeBuilder<UICameraData>& type) {
    type.Field("camera", &UICameraData::Camera);
    type.Field("layerName", &UICameraData::LayerName);
    // "type" names the class of an object written in place.
    type.Field("cameraType", &UICameraData::Type);
    type.Field("depth", &UICameraData::Depth);
}
VELDER_REGISTER(UICameraData);

void UILayersController::Describe(TypeBuilder<UILayersController>& type) {
    type.Field("_cameras", &UILayersController::_cameras);
    type.Field("_cameraUITop", &UILayersController::_cameraUITop);
}
VELDER_REGISTER(UILayersController);

// Canvas helpers

std::vector<Ref<Canvas>> UILayersController::GetCanvasFromElement(const EntityRef& element,
                                                                  std::vector<Ref<Canvas>> canvases) {
    if (!element) {
        return canvases;
    }
    // The search stops at the first canvas of a branch, so canvases nested below it are not
    // returned. The list is moved down through the recursion and back, which keeps the results in
    // child order.
    if (const auto canvas = element->GetComponent<Canvas>()) {
        canvases.push_back(canvas);
        return canvases;
    }
    for (const Transform* child : element->GetTransform()->ChildList()) {
        canvases = GetCanvasFromElement(child->Entity(), std::move(canvases));
    }
    return canvases;
}

Vector2 UILayersController::GetCanvasScale(const Ref<Canvas>& canvas) {
    const auto rect = canvas->GetTransform().As<RectTransform>();
    if (!rect) {
        return Vector2::One;
    }
    // A canvas 1920 units wide on a screen 960 pixels wide gives 2 units to the pixel.
    return {rect->SizeDelta().x / static_cast<float>(Screen::Width()),
            rect->SizeDelta().y / static_cast<float>(Screen::Height())};
}

Vector2 UILayersController::GetCanvasSize(const Ref<Canvas>& canvas) {
    const auto rect = canvas->GetTransform().As<RectTransform>();
    return rect ? rect->SizeDelta() : Screen::Size();
}

void UILayersController::SetLayerRecursively(const EntityRef& entity, int layer) {
    // An inactive entity ends the descent, so it and everything below it keep the layers they had.
    if (!entity || !entity->IsActiveSelf()) {
        return;
    }
    entity->SetLayer(layer);
    for (const Ref<Transform>& child : entity->GetTransform()->Children()) {
        SetLayerRecursively(child->Entity(), layer);
    }
}

void UILayersController::AssignCameraTo3DContainer(const EntityRef& container, const Ref<UICameraData>& camera) {
    SetLayerRecursively(container, camera->Layer);
}

void UILayersController::SetCanvasEnabled(const ControllerRef& controller, bool enabled) {
    for (const Ref<Canvas>& canvas : GetCanvasFromElement(controller->Entity())) {
        canvas->SetEnabled(enabled);
    }
}

void UILayersController::PlaceElementFullScreen(const EntityRef& view, const UICameraData& data) {
    const Ref<Velder::Camera> camera = CameraOf(data);
    const auto rect = view->GetTransform().As<RectTransform>();
    // The size is a divisor further down, so a view without any width or height is left untouched.
    if (!camera || !rect || rect->Size().x == 0 || rect->Size().y == 0) {
        return;
    }
    const auto depth = static_cast<float>(data.Depth);
    view->GetTransform()->SetPosition({0, 0, depth});
    // A perspective camera sees half this height at that distance; the view is as tall as the whole of it.
    const float height = camera->orthographic ? 2 * camera->orthographicSize
                                              : std::tan(camera->fieldOfView / 2 * Maths::DegToRad) * depth;
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // Depth is scaled by the same factor as width, which keeps the z to x ratio. Fitting the view
    // a second time therefore changes nothing: the new x scale equals the old one and the factor
    // is 1. An x scale of 0 has no ratio to keep, so z stays as it is.
    const Vector3 scale = rect->LocalScale();
    const float width = rect->Size().x;
    // With an orthographic size of 5 on a 1920 by 1080 screen the height is 10, so a rectangle of
    // 1920 by 1080 gets 10 / 1080, about 0.0093, on both axes.
    rect->SetLocalScale({height * aspect / width, height / rect->Size().y,
                         scale.x == 0 ? scale.z : height * aspect * scale.z / (scale.x * width)});
}

// Cameras

void UILayersController::Awake() {
    // The first camera of the list ends on top of the ones still to be taken.
    for (auto camera = _cameras.rbegin(); camera != _cameras.rend(); ++camera) {
        if (*camera) {
            InitializeCamera(*camera);
            _inactiveCameras.push_back(*camera);
        }
    }
    if (_cameraUITop) {
        InitializeCamera(_cameraUITop);
    }
    // Flat views added before this point found both stacks empty and got no camera, so the
    // assignment has to run once the stacks are filled.
    RefreshCameras();
}

void UILayersController::InitializeCamera(const CameraRef& data) {
    // Cameras start switched off; ActivateNextUILayer turns on those that the assignment needs.
    if (data->Camera) {
        data->Camera->SetActive(false);
    }
    data->Layer = Layers::NameToLayer(data->LayerName);
    if (const Ref<Velder::Camera> camera = CameraOf(*data)) {
        // The mask has a single bit, so the camera draws its own layer only: layer 5 gives 32. A
        // negative layer number gives an empty mask instead of an invalid shift.
        camera->cullingMask = LayerMask(data->Layer >= 0 ? 1 << data->Layer : 0);
        camera->depth = static_cast<float>(data->Depth);
        camera->clearFlags = CameraClearFlags::Depth;
        if (data->Type == CameraType::GUI3D) {
            // 3D cameras get the component that turns fog off while they render.
            data->Camera->GetOrAddComponent<UI3DCamera>();
        }
    }
    if (!_camerasByLayer.Contains(data->Layer)) {
        _camerasByLayer.Set(data->Layer, data);
    }
}

// Searches the configured list, where the first match wins. The on-top camera is not in that list
// and has its own lookup. Layer numbers are filled in by Awake, so the answer means nothing before
// that.
Ref<UICameraData> UILayersController::GetCameraDataByLayer(int layer) const {
    const auto found =
        std::ranges::find_if(_cameras, [layer](const CameraRef& each) { return each && each->Layer == layer; });
    return found != _cameras.end() ? *found : nullptr;
}

Ref<UICameraData> UILayersController::GetCameraDataTopByLayer(int layer) const {
    return _cameraUITop && _cameraUITop->Layer == layer ? _cameraUITop : nullptr;
}

void UILayersController::SetTopCameraActive(bool active) {
    if (_cameraUITop && _cameraUITop->Camera) {
        _cameraUITop->Camera->SetActive(active);
    }
}

void UILayersController::ResetTopCamera() {
    if (!_cameraOnTopForcedShown) {
        SetTopCameraActive(false);
    }
}

// The camera taken last, or null while none has been taken.
Ref<UICameraData> UILayersController::CurrentCamera() const {
    return _activeCameras.empty() ? nullptr : _activeCameras.back();
}

// With a list of flat A, 3D B and flat C, A is current after a reset. A request for a flat camera
// then moves B across without switching it on and activates C; B cannot be used again before the
// next reset. Once the inactive stack is empty a further request changes nothing, so later views
// share the current camera.
void UILayersController::ActivateNextUILayer(CameraType type) {
    if (type == CameraType::UI_TOP) {
        SetTopCameraActive(true);
        return;
    }
    // Cameras of the other kind that are passed on the way are used up without being switched on.
    while (!_inactiveCameras.empty()) {
        const CameraRef camera = _inactiveCameras.back();
        _inactiveCameras.pop_back();
        _activeCameras.push_back(camera);
        if (camera->Type == type) {
            if (camera->Camera) {
                camera->Camera->SetActive(true);
            }
            return;
        }
    }
}

// Popping one stack onto the other restores the original order: active A, B, C goes back as C, B,
// A, which leaves A on top to be taken first. Both sorting counters restart too, since the walk
// that follows numbers the canvases afresh.
void UILayersController::ResetCameras() {
    while (!_activeCameras.empty()) {
        const CameraRef camera = _activeCameras.back();
        _activeCameras.pop_back();
        if (camera->Camera) {
            camera->Camera->SetActive(false);
        }
        _inactiveCameras.push_back(camera);
    }
    _currentOrderInLayer = 0;
    _currentOrderInLayerTop = FirstOrderOnTop;
    ActivateNextUILayer(CameraType::GUI2D);
}

// The outcome depends on the order of the list alone, so a change anywhere is handled by assigning
// everything again. Calls that arrive after OnDestroy do nothing.
void UILayersController::RefreshCameras() {
    if (_isBeingDestroyed) {
        return;
    }
    // A view destroyed without hiding first has nothing left to draw.
    std::erase_if(_controllers, [](const ControllerRef& controller) { return !controller; });
    // The on-top camera goes off here and comes back on in AssignOnTop if a visible view needs it,
    // unless EnableCameraTop is holding it on.
    ResetTopCamera();
    ResetCameras();
    // The walk uses a copy, so a change to the list while cameras are being switched cannot
    // invalidate the loop.
    for (const ControllerRef& controller : std::vector(_controllers)) {
        // A hidden view takes neither a camera nor a sorting order, which leaves them to the
        // visible ones.
        if (IsOverlapped(controller)) {
            continue;
        }
        // On-top views have their own camera and counter and do not go through the flat and 3D
        // steps.
        if (controller->IsOnTop) {
            AssignOnTop(controller);
            continue;
        }
        AssignFlatContent(controller);
        Assign3DContent(controller);
    }
}

void UILayersController::AssignOnTop(const ControllerRef& controller) {
    ActivateNextUILayer(CameraType::UI_TOP);
    if (_cameraUITop) {
        AssignCameraToUICanvas(controller, _cameraUITop, true);
    }
    AssignOrderInCameraLayer(controller->Entity(), true);
}

void UILayersController::AssignFlatContent(const ControllerRef& controller) {
    // A 3D camera is current when an earlier view had 3D objects. Taking the next flat one puts
    // this view above them; otherwise it shares the flat camera already in use and is told apart
    // by sorting order.
    if (const CameraRef current = CurrentCamera(); current && current->Type != CameraType::GUI2D) {
        ActivateNextUILayer(CameraType::GUI2D);
    }
    const CameraRef current = CurrentCamera();
    if (!current) {
        return;
    }
    const CameraRef* recorded = _uiCameraByController.Find(controller);
    // This has to be worked out before the new camera is recorded, because `recorded` points into
    // the map that is about to change.
    const bool assign = !recorded || *recorded != current;
    if (assign) {
        _uiCameraByController.Set(controller, current);
    }
    AssignCameraToUICanvas(controller, current, assign);
    // Orders are given out even when the camera is unchanged, since the counters restarted with
    // this walk.
    AssignOrderInCameraLayer(controller->Entity(), false);
}

void UILayersController::Assign3DContent(const ControllerRef& controller) {
    const std::vector<EntityRef>* objects = _3dObjectsByController.Find(controller);
    if (!objects || objects->empty()) {
        return;
    }
    const std::vector<Ref<Canvas>> canvases = GetCanvasFromElement(controller->Entity());
    CameraRef camera;
    if (!canvases.empty() && IsWorldSpace(canvases.front())) {
        // A view in the world shares its camera with its 3D objects. The recorded camera is used
        // because the flat step has already moved the current one on.
        camera = _uiCameraByController.GetOr(controller);
    } else {
        // The camera must be taken before the comparison below: the reset switched it off, and
        // views further on depend on its being used up.
        ActivateNextUILayer(CameraType::GUI3D);
        camera = CurrentCamera();
        // The same camera as last time means that the objects already carry its layer.
        if (const CameraRef* recorded = _3dCameraByController.Find(controller); recorded && *recorded == camera) {
            return;
        }
    }
    if (!camera) {
        return;
    }
    _3dCameraByController.Set(controller, camera);
    for (const EntityRef& object : std::vector(*objects)) {
        if (object) {
            AssignCameraTo3DContainer(object, camera);
        }
    }
}

void UILayersController::AssignCameraToUICanvas(const ControllerRef& controller, const CameraRef& camera, bool assign) {
    const EntityRef view = controller->Entity();
    const std::vector<Ref<Canvas>> canvases = GetCanvasFromElement(view);
    if (canvases.empty()) {
        return;
    }
    // Collected even when nothing is assigned, because the step after the loop has to use up the
    // same cameras on each walk.
    bool anyInWorld = false;
    for (const Ref<Canvas>& canvas : canvases) {
        const bool inWorld = IsWorldSpace(canvas);
        anyInWorld |= inWorld;
        if (!assign) {
            continue;
        }
        if (controller->WorldSpaceFullScreen && inWorld) {
            PlaceElementFullScreen(view, *camera);
        }
        canvas->SetWorldCamera(CameraOf(*camera));
        canvas->Entity()->SetLayer(camera->Layer);
    }
    // Whatever follows a view in the world is drawn by the next camera, whether or not this one was assigned anew.
    if (anyInWorld) {
        ActivateNextUILayer(CameraType::GUI2D);
    }
}

// Numbers run on from view to view: if the first has two canvases they get 0 and 1, and the next
// view starts at 2. On-top views count separately from 100.
void UILayersController::AssignOrderInCameraLayer(const EntityRef& view, bool onTop) {
    for (const Ref<Canvas>& canvas : GetCanvasFromElement(view)) {
        canvas->SetSortingOrder(onTop ? _currentOrderInLayerTop++ : _currentOrderInLayer++);
    }
}

// Controllers and their 3D objects

void UILayersController::Add(const ControllerRef& controller) {
    _controllers.push_back(controller);
    RefreshCameras();
}

void UILayersController::Remove(const ControllerRef& controller) {
    // Dropping the recorded cameras makes a view that is added again later go through the full
    // setup.
    _uiCameraByController.Remove(controller);
    _3dCameraByController.Remove(controller);
    _3dObjectsByController.Remove(controller);
    std::erase(_controllers, controller);
    std::erase(_overlappedControllers, controller);
    if (std::ranges::find(_actualSceneOverlappedControllers, controller) != _actualSceneOverlappedControllers.end()) {
        std::erase(_actualSceneOverlappedControllers, controller);
    } else {
        // A view that is already hidden is not filed a second time, so it is in one scene's list
        // at most and the search can stop at the first hit.
        for (auto& [scene, controllers] : _overlappedScenePrefabs) {
            if (std::ranges::find(controllers, controller) != controllers.end()) {
                std::erase(controllers, controller);
                break;
            }
        }
    }
    RefreshCameras();
}

void UILayersController::Add3DContainer(const ControllerRef& controller, const EntityRef& container) {
    // The view already has its place in the order of 3D cameras, so a further object only needs
    // the layer of the recorded camera. The first object takes the other path, because it may
    // claim a camera and so shift the views after it.
    if (std::vector<EntityRef>* objects = _3dObjectsByController.Find(controller); objects && !objects->empty()) {
        objects->push_back(container);
        if (const CameraRef* camera = _3dCameraByController.Find(controller)) {
            AssignCameraTo3DContainer(container, *camera);
        }
        return;
    }
    _3dObjectsByController.Set(controller, {container});
    RefreshCameras();
}

void UILayersController::Remove3DContainer(const ControllerRef& controller, const EntityRef& container) {
    std::vector<EntityRef>* objects = _3dObjectsByController.Find(controller);
    if (!objects) {
        return;
    }
    std::erase(*objects, container);
    if (objects->empty()) {
        _3dObjectsByController.Remove(controller);
        // The record goes with the last object. If it stayed, an object added later could find the
        // same camera recorded and be skipped without getting its layer.
        _3dCameraByController.Remove(controller);
        RefreshCameras();
    }
}

// Displayed scenes

bool UILayersController::IsOverlapped(const ControllerRef& controller) const {
    return std::ranges::find(_overlappedControllers, controller) != _overlappedControllers.end();
}

void UILayersController::DisplayScene(const EntityRef& scene) {
    if (scene == _lastDisplayedScene) {
        return;
    }
    // Hiding comes first, while _lastDisplayedScene still names the scene being left, as the views
    // are filed under it. Giving views back before this step would hide them again at once. For
    // example, going from nothing to S files the visible views under no scene; going back to
    // nothing files those that appeared with S under S and shows the first group again.
    OverlapPreviousControllers();
    if (!scene) {
        RemoveOverlap(std::exchange(_actualSceneOverlappedControllers, {}));
    } else {
        RemoveOverlappedScene(scene);
    }
    _lastDisplayedScene = scene;
    RefreshCameras();
}

void UILayersController::RemoveScene(const EntityRef& scene) {
    RemoveOverlappedScene(scene);
}

void UILayersController::OverlapPreviousControllers() {
    for (const ControllerRef& controller : std::vector(_controllers)) {
        if (!controller || IsOverlapped(controller)) {
            continue;
        }
        // Only the canvases are disabled; the view's entity stays active.
        SetCanvasEnabled(controller, false);
        _overlappedControllers.push_back(controller);
        if (_lastDisplayedScene) {
            _overlappedScenePrefabs[_lastDisplayedScene].push_back(controller);
        } else {
            _actualSceneOverlappedControllers.push_back(controller);
        }
    }
}

void UILayersController::RemoveOverlap(const std::vector<ControllerRef>& controllers) {
    for (const ControllerRef& controller : controllers) {
        if (controller) {
            SetCanvasEnabled(controller, true);
        }
        // Entries whose view has been destroyed are dropped as well, though there is no canvas to
        // enable.
        std::erase(_overlappedControllers, controller);
    }
}

void UILayersController::RemoveOverlappedScene(const EntityRef& scene) {
    if (const std::vector<ControllerRef>* controllers = _overlappedScenePrefabs.Find(scene)) {
        // Copied because the pointer leads into the map entry that the next line removes.
        const std::vector<ControllerRef> given = *controllers;
        _overlappedScenePrefabs.Remove(scene);
        RemoveOverlap(given);
    }
}

// The on-top camera

void UILayersController::EnableCameraTop(const EntityRef& view) {
    // A view is listed once however often it asks, so a single DisableCameraTop releases it.
    if (std::ranges::find(_onTopControllers, view) == _onTopControllers.end()) {
        _onTopControllers.push_back(view);
    }
    SetTopCameraActive(true);
    _cameraOnTopForcedShown = true;
}

void UILayersController::DisableCameraTop(const EntityRef& view) {
    // Destroyed views are dropped along with this one, so they cannot hold the camera on.
    std::erase_if(_onTopControllers, [&](const EntityRef& each) { return each == view || !each; });
    if (!_onTopControllers.empty()) {
        return;
    }
    _cameraOnTopForcedShown = false;
    // The last request is gone, but the camera stays on while a registered view is marked as on
    // top.
    const bool anyOnTop = std::ranges::any_of(
        _controllers, [](const ControllerRef& controller) { return controller && controller->IsOnTop; });
    if (!anyOnTop) {
        SetTopCameraActive(false);
    }
}

// Ends the forced state without clearing the list of views that asked. The next refresh switches
// the camera on again if a visible view is on top.
void UILayersController::ForceDisableCamera() {
    SetTopCameraActive(false);
    _cameraOnTopForcedShown = false;
}

} // namespace Tessaro::GUIControl
