/*
 * Manages the map's HUD as a whole: which camera draws it, when it hides, where its parts stand on
 * the screen and how spending reaches the resource bar. Awake subscribes to the view stack, whose
 * full-screen events switch the whole entity off and on, and OnDestroy takes the subscriptions
 * back. LoadResourceBarOnTop and RestoreResourceBar form a pair that moves the HUD to the top
 * layer and back to the layer noted in Awake. PartsOnScreen and PartsShown walk the same children
 * of "Buttons", one for their rectangles and the other for a cheap sign that the set has changed.
 */
#include "game/meta/hud/hud_tile_map.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_camera.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/parsing/enum_utils.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UILayersController;
using Tessaro::GUIControl::UIStackController;

void HUDTileMap::Describe(TypeBuilder<HUDTileMap>& type) {
    type.Field("_resourceBar", &HUDTileMap::_resourceBar);
    type.Field("_parentCanvas", &HUDTileMap::_parentCanvas);
    type.Field("_resourceCanvas", &HUDTileMap::_resourceCanvas);
    type.Field("_hudCanvas", &HUDTileMap::_hudCanvas);
    type.Field("_billboardsController", &HUDTileMap::_billboardsController);
    type.Field("_missionsButton", &HUDTileMap::_missionsButton);
    type.Field("_battleButton", &HUDTileMap::_battleButton);
    type.Field("_dragonButton", &HUDTileMap::_dragonButton);
    type.Field("_breedingButton", &HUDTileMap::_breedingButton);
    type.Field("_hatchingButton", &HUDTileMap::_hatchingButton);
    type.Field("_newsButton", &HUDTileMap::_newsButton);
}
VELDER_REGISTER(HUDTileMap);

void HUDTileMap::Awake() {
    const Ref<UIStackController> stack = Services::Resolve<UIStackController>({}, nullptr);
    _uiStackController = stack;
    // Listening from the moment the HUD is made, not from its first frame: the map can open a popup in the frame that
    // makes it, the lives popup after a level left with the last life gone, and the counters must not stand over it.
    if (stack) {
        stack->OnShowFullScreen.Add(this, &HUDTileMap::OnHideHUD);
        stack->OnCloseFullScreen.Add(this, &HUDTileMap::OnShowHUD);
    }
    // Read before anything can move the HUD to the top layer, because RestoreResourceBar returns
    // to this value.
    _layer = Entity()->Layer();
    if (_parentCanvas) {
        if (const Ref<Velder::Camera> camera = HUDCamera::Find(stack)) {
            _parentCanvas->SetWorldCamera(camera);
        }
    }
    for (const Ref<Canvas>& canvas : {_parentCanvas, _resourceCanvas, _hudCanvas}) {
        if (canvas) {
            canvas->SetSortingLayerName(kLayerDefault);
        }
    }
    if (_parentCanvas) {
        _parentCanvasTransform = _parentCanvas->GetComponent<RectTransform>();
        if (_parentCanvasTransform) {
            const Vector2 size = _parentCanvasTransform->Size();
            // Half the canvas size: a canvas of 1920 by 1080 gives (960, 540, 0).
            _canvasCenterPoint = {size.x * 0.5f, size.y * 0.5f, 0};
        }
    }
}

void HUDTileMap::OnDestroy() {
    // The stack is held weakly and may be gone before the HUD; then there is nothing left to
    // unsubscribe from.
    if (const Ref<UIStackController> stack = _uiStackController) {
        stack->OnShowFullScreen.Remove(this, &HUDTileMap::OnHideHUD);
        stack->OnCloseFullScreen.Remove(this, &HUDTileMap::OnShowHUD);
    }
}

// Asks the canvas each time instead of keeping a camera, so the answer follows the switches made
// by LoadResourceBarOnTop and RestoreResourceBar. Null without a parent canvas.
Ref<Velder::Camera> HUDTileMap::Camera() const {
    return _parentCanvas ? _parentCanvas->WorldCamera() : nullptr;
}

void HUDTileMap::SetCameraManager(const Ref<CameraManager>& cameraManager) {
    _cameraManager = cameraManager;
    if (_billboardsController && cameraManager) {
        // The current camera is read once, at this call, so another current camera needs another
        // call. The bar goes over as a delegate instead, because its rectangle changes as it hides
        // or moves.
        _billboardsController->CameraController = cameraManager->CurrentCamera();
        _billboardsController->BarOnScreen = Delegate<Rect()>(this, &HUDTileMap::BarOnScreen);
    }
}

Rect HUDTileMap::BarOnScreen() const {
    const Ref<RectTransform> bar = _resourceBar ? _resourceBar->GetTransform().As<RectTransform>() : nullptr;
    // A transform was found only if the bar exists, so the bar can be used here without a null
    // check of its own.
    if (!bar || !_resourceBar->Entity()->IsActiveInHierarchy()) {
        return {};
    }
    return RectTransformUtility::ScreenRect(*bar);
}

// Lists the buttons first, in child order, then the counters. Hidden parts leave no gap, so an
// index in the result does not name a particular button.
std::vector<Rect> HUDTileMap::PartsOnScreen() const {
    std::vector<Rect> shown;
    if (const Ref<Transform> buttons = GetTransform()->Find("Buttons");
        buttons && buttons->Entity()->IsActiveInHierarchy()) {
        for (const Ref<Transform>& button : buttons->Children()) {
            if (const Ref<RectTransform> rect = button.As<RectTransform>();
                rect && button->Entity()->IsActiveInHierarchy()) {
                shown.push_back(RectTransformUtility::ScreenRect(*rect));
            }
        }
    }
    // The bar's own rectangle spans the top from corner to corner; its counters take only the middle of it.
    if (_resourceBar && _resourceBar->Entity()->IsActiveInHierarchy()) {
        for (const Ref<Transform>& counter : _resourceBar->GetTransform()->Children()) {
            Rect drawn;
            for (const Ref<Graphic>& part : counter->Entity()->GetComponentsInChildren<Graphic>()) {
                const Rect area = RectTransformUtility::ScreenRect(*part->GetRectTransform());
                // The first graphic's area replaces the empty rectangle rather than being joined
                // to it, which would drag in the screen's corner. Graphics spanning 100 to 140 and
                // 130 to 180 across give one area from 100 to 180.
                drawn = drawn.width <= 0 ? area : drawn.Union(area);
            }
            // A counter that has no graphic with any width adds nothing.
            if (drawn.width > 0) {
                shown.push_back(drawn);
            }
        }
    }
    return shown;
}

// Bit 0 stands for the bar and bit i + 1 for the child at index i. The bar with the first and
// third buttons showing gives 1 + 2 + 8 = 11.
std::uint64_t HUDTileMap::PartsShown() const {
    std::uint64_t shown = _resourceBar && _resourceBar->Entity()->IsActiveInHierarchy() ? 1 : 0;
    if (const Ref<Transform> buttons = GetTransform()->Find("Buttons")) {
        int bit = 1;
        for (const Ref<Transform>& button : buttons->Children()) {
            // Shifting a 64-bit value by 64 or more is undefined, so children after the 63rd are
            // left out of the mask.
            if (bit < 64 && button->Entity()->IsActiveInHierarchy()) {
                shown |= std::uint64_t{1} << bit;
            }
            // Advances for hidden buttons too, so that each child keeps its own bit whatever its
            // neighbours do.
            ++bit;
        }
    }
    return shown;
}

void HUDTileMap::SpendStar(Callback<> callback, Vector3 position, int numberStars) {
    if (!_resourceBar) {
        // With no bar there is no animation to wait for, so the callback runs now and a caller
        // that waits for it can go on.
        callback();
        return;
    }
    _resourceBar->SpendStar(position, std::move(callback), numberStars);
}

void HUDTileMap::SpendResource(const std::string& resourceKey, Callback<> callback, Vector3 position, int amount) {
    if (!_resourceBar) {
        callback();
        return;
    }
    _resourceBar->SpendResource(resourceKey, position, std::move(callback), amount);
}

void HUDTileMap::ShowButton(const std::string& buttonName) {
    const auto button = EnumUtils::ParseEnum<HUDButtons>(buttonName);
    Ref<VelderEntity> target;
    switch (button) {
    case HUDButtons::BattleButton:
        target = _battleButton;
        break;
    case HUDButtons::DragonButton:
        target = _dragonButton;
        break;
    case HUDButtons::BreedingButton:
        target = _breedingButton;
        break;
    case HUDButtons::HatchingButton:
        target = _hatchingButton;
        break;
    case HUDButtons::NewsButton:
        target = _newsButton;
        break;
    case HUDButtons::MissionsButton:
        target = _missionsButton;
        break;
    default:
        throw ArgumentException("Requested value '" + buttonName + "' was not found.");
    }
    // A valid name whose button has not been assigned is passed over without an error.
    if (target) {
        target->SetActive(true);
    }
}

void HUDTileMap::LoadResourceBarOnTop() {
    const Ref<UIStackController> stack = _uiStackController;
    const Ref<UILayersController> layers = stack ? stack->LayersController() : nullptr;
    if (!layers) {
        return;
    }
    // The last entry in the list of layer names is taken as the top one.
    const int top = Layers::NameToLayer(UILayersController::LayerNames.back());
    if (const auto data = layers->GetCameraDataTopByLayer(top); data && data->Camera && _parentCanvas) {
        _parentCanvas->SetWorldCamera(data->Camera->GetComponent<Velder::Camera>());
    }
    // The children must move along with the HUD's own entity, since each entity carries its own
    // layer. Nothing is changed when the layers controller is missing, because the method has
    // returned by then.
    Entity()->SetLayerRecursively(top);
    layers->EnableCameraTop(Entity());
}

void HUDTileMap::RestoreResourceBar() {
    // Done before the lookups below, so the HUD leaves the top layer even if the stack has gone in
    // the meantime.
    Entity()->SetLayerRecursively(_layer);
    const Ref<UIStackController> stack = _uiStackController;
    const Ref<UILayersController> layers = stack ? stack->LayersController() : nullptr;
    if (!layers) {
        return;
    }
    // Undoes the camera switch of LoadResourceBarOnTop, this time looking the camera up by the
    // HUD's own layer.
    if (const auto data = layers->GetCameraDataByLayer(_layer); data && data->Camera && _parentCanvas) {
        _parentCanvas->SetWorldCamera(data->Camera->GetComponent<Velder::Camera>());
    }
    layers->DisableCameraTop(Entity());
}

namespace {

// Any missing link on the way to the timeline counts as no cutscene, so the HUD is not held back
// by it.
bool CutscenePlays() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    const Ref<MapManager> map = hub ? hub->MapManager : nullptr;
    const Ref<TimelineController> timeline = map ? map->Timeline : nullptr;
    return timeline && timeline->CutscenePlaying;
}

} // namespace

// Sets the state both ways: when isEmpty is false or a cutscene plays, the HUD is switched off,
// not left as it was.
void HUDTileMap::OnShowHUD(bool isEmpty) {
    // A full-screen popup that a cutscene opens, the naming of a dragon, would bring the HUD back over the rest of
    // the cutscene; the cutscene shows it again when it ends.
    Entity()->SetActive(isEmpty && !CutscenePlays());
}

// The subscriptions from Awake last until OnDestroy, so the inactive HUD still hears the event
// that brings it back.
void HUDTileMap::OnHideHUD() {
    Entity()->SetActive(false);
}
