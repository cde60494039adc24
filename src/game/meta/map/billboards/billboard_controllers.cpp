/*
 * Spawns billboards from a pool and keeps them facing, scaled and placed for the map's camera. A
 * world-space billboard becomes a child of its target, turns towards the camera each late update,
 * and can step sideways to stay whole on screen or hide when it can't. A screen-space one lives
 * under a canvas and is moved each late update to where its target's point appears. Both share the
 * zoom scaling and the camera reference in the base class, and the spawner sets the target before
 * it calls Initialize.
 */
#include "game/meta/map/billboards/billboard_controllers.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/collider.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/collections/pooling/velder_object_pool.h"
#include "game/meta/map/billboards/billboards_controller.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/i_camera_controller.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace Velder;

// Each string is the name under which reflection knows the field, separate from the member's own
// name, so changing a string breaks whatever looks the field up by it.
void BaseBillboardController::Describe(TypeBuilder<BaseBillboardController>& type) {
    type.Field("_allowScale", &BaseBillboardController::_allowScale);
    type.Field("_scaleChildren", &BaseBillboardController::_scaleChildren);
    type.Field("_inverseScaling", &BaseBillboardController::_inverseScaling);
    type.Field("_offset", &BaseBillboardController::_offset);
}
VELDER_REGISTER(BaseBillboardController);
VELDER_REGISTER(WorldSpaceBillboardController);

void WorldSpaceBillboardController::Describe(TypeBuilder<WorldSpaceBillboardController>& type) {
    type.Field("_wholeOnScreen", &WorldSpaceBillboardController::_wholeOnScreen);
    type.Field("_screenMargin", &WorldSpaceBillboardController::_screenMargin);
}
VELDER_REGISTER(ScreenSpaceBillboardController);

// The scale and the child list are taken once here. A child attached later is not scaled, and one
// destroyed later stays in the list, which is why ScaleChildren tests each entry.
void BaseBillboardController::OnAwake() {
    GetTransform()->SetLocalRotation(Quaternion::Identity);
    _canvas = GetComponent<Canvas>();
    _initialScale = GetTransform()->LossyScale();
    _childs.clear();
    if (_scaleChildren) {
        _childs = GetTransform()->Children();
    }
}

// The shorter overload runs first. The canvas settings are applied only when the entity has a
// canvas and a camera controller was given; without either, the canvas keeps what it had.
void BaseBillboardController::Initialize(const Ref<ICameraController>& cameraController, RenderMode renderMode,
                                         const std::string& sortingLayer, int sortingOrder) {
    Initialize(cameraController);
    if (_canvas && cameraController) {
        _canvas->SetWorldCamera(cameraController->Camera());
        _canvas->SetRenderMode(renderMode);
        _canvas->SetSortingLayerName(sortingLayer);
        _canvas->SetSortingOrder(sortingOrder);
    }
}

// Without a target the offset alone is the result, so it then acts as a world position.
Vector3 BaseBillboardController::TargetAdjustedPosition() const {
    const Ref<VelderEntity> target = Target;
    return target ? target->GetTransform()->Position() + _offset : _offset;
}

void BaseBillboardController::ScaleBillboard() {
    const Ref<ICameraController> camera = CameraController;
    if (!camera) {
        return;
    }
    // When the children are scaled, the billboard's own scale is left alone and theirs is set
    // outright, replacing whatever scale they had.
    Vector3 scale = _scaleChildren ? Vector3::One : _initialScale;
    if (_allowScale) {
        // With zooms from 2 to 6 and a percentage of 0.25, the factor is 3, or 5 when inverse.
        // Swapping the ends makes the billboard shrink as the percentage grows.
        const float from = _inverseScaling ? camera->MaxZoom() : camera->MinZoom();
        const float to = _inverseScaling ? camera->MinZoom() : camera->MaxZoom();
        scale = scale * Maths::Lerp(from, to, camera->PercentageZoom());
    }
    if (_scaleChildren) {
        ScaleChildren(scale);
    } else {
        GetTransform()->SetLocalScale(scale);
    }
}

void BaseBillboardController::ScaleChildren(Vector3 scale) {
    for (const Ref<Transform>& child : _childs) {
        if (child && !child->IsDestroyed()) {
            child->SetLocalScale(scale);
        }
    }
}

void WorldSpaceBillboardController::Initialize(const Ref<ICameraController>& cameraController, RenderMode renderMode,
                                               const std::string& sortingLayer, int sortingOrder) {
    BaseBillboardController::Initialize(cameraController, renderMode, sortingLayer, sortingOrder);
    ScaleBillboard();
}

void WorldSpaceBillboardController::OnLateUpdate() {
    const Ref<ICameraController> controller = CameraController;
    const Ref<Velder::Camera> camera = controller ? controller->Camera() : nullptr;
    if (!camera) {
        return;
    }
    // Tilts with the camera's height and distance, and ignores its sideways offset.
    const Vector3 here = GetTransform()->Position();
    const Vector3 eye = camera->GetTransform()->Position();
    const Vector3 direction{0, here.y - eye.y, here.z - eye.z};
    // A zero direction has no rotation to look along, so the last rotation stays.
    if (direction.SqrMagnitude() > 0) {
        GetTransform()->SetRotation(Quaternion::LookRotation(direction));
    }
    // Rotation and scale come before KeepWholeOnScreen, which measures the corners that they move.
    ScaleBillboard();
    if (_wholeOnScreen) {
        KeepWholeOnScreen(*camera);
    }
}

// Hiding through the group's alpha leaves the entity active, so later updates go on measuring it
// and can show it again. Blocking raycasts goes with it, so that an unseen billboard takes no
// taps.
void WorldSpaceBillboardController::Show(bool shown) {
    if (shown == _shown) {
        return;
    }
    _shown = shown;
    const Ref<CanvasGroup> group = Entity()->GetOrAddComponent<CanvasGroup>();
    group->alpha = shown ? 1 : 0;
    group->SetBlocksRaycasts(shown);
}

void WorldSpaceBillboardController::KeepWholeOnScreen(const Velder::Camera& camera) {
    const Ref<Transform> transform = GetTransform();
    // Back to its own place first, unless it was placed anew since it stepped aside.
    if (_aside && transform->LocalPosition() == _steppedTo) {
        // Measuring from the stepped place would make the correction feed on itself. If it belongs
        // at x 0 and stepped to 3, it returns to 0 and the step is worked out afresh; if something
        // has since put it at 5, then 5 becomes its own place.
        transform->SetLocalPosition(_ownPlace);
    }
    _aside = false;
    _ownPlace = transform->LocalPosition();

    // What it shows across the screen: every picture, and every word as wide as it reads about its middle.
    float left = std::numeric_limits<float>::infinity();
    // The box starts inside out, so the first point sets both sides, and if nothing is measured
    // left stays above right, which the test after the loop catches.
    float right = -left;
    float bottom = left;
    float top = right;
    for (const Ref<Graphic>& graphic : Entity()->GetComponentsInChildren<Graphic>()) {
        const Ref<RectTransform> area = graphic->GetTransform().As<RectTransform>();
        if (!area || graphic->GetColor().a <= 0) {
            continue;
        }
        const std::array<Vector3, 4> corners = area->WorldCorners();
        float share = 1;
        if (const Ref<Label> word = graphic.As<Label>()) {
            const float width = area->GetRect().width;
            // A word of preferred width 50 in an area 200 wide gets a share of 0.25. Text wider
            // than its area counts as the area's width, and an empty word gets 0, which leaves it
            // out of the height as well.
            share = word->Text().empty() || width <= 0 ? 0 : std::min(1.f, word->PreferredWidth() / width);
        }
        if (share <= 0) {
            continue;
        }
        for (const std::size_t edge : {std::size_t{0}, std::size_t{1}}) {
            const Vector3 low = corners[edge];
            // Corners two apart are opposite ones, so both pairs have the area's centre as their
            // middle, and the share draws them in towards it.
            const Vector3 high = corners[edge + 2];
            const Vector3 middle = (low + high) / 2;
            for (const Vector3& corner : {Vector3::Lerp(middle, low, share), Vector3::Lerp(middle, high, share)}) {
                const float x = camera.WorldToScreenPoint(corner).x;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // Up and down, a word reaches as high and as low as its line.
        for (const Vector3& corner : corners) {
            const float y = camera.WorldToScreenPoint(corner).y;
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    const float screen = static_cast<float>(Screen::Width());
    // With nothing to measure it stays at its own place and keeps its last visibility.
    if (!(left < right) || screen <= 0) {
        return;
    }
    float step = 0;
    // On a screen 1000 wide with a margin of 20, a box from -30 to 170 steps by 50, and one from
    // 900 to 1010 by -30. A box wider than 960 can't respect both margins, so it is centred.
    if (right - left > screen - 2 * _screenMargin) {
        step = screen / 2 - (left + right) / 2;
    } else if (left < _screenMargin) {
        step = _screenMargin - left;
    } else if (right > screen - _screenMargin) {
        step = screen - _screenMargin - right;
    }
    // No farther than keeps some of it over what it belongs to, as that is seen: it follows that out of view.
    float lowest = left;
    float highest = right;
    // That is where a tap counts for it, or else what it draws.
    if (const Ref<VelderEntity> target = Target) {
        std::vector<Bounds> parts;
        if (const Ref<Collider> tapped = target->GetComponent<Collider>()) {
            parts.push_back(tapped->WorldBounds());
        } else {
            for (const Ref<Renderer>& part : target->GetComponentsInChildren<Renderer>()) {
                parts.push_back(part->WorldBounds());
            }
        }
        for (const Bounds& part : parts) {
            for (const Vector3& corner : BoxCorners(part)) {
                const float x = camera.WorldToScreenPoint(corner).x;
                lowest = std::min(lowest, x);
                highest = std::max(highest, x);
            }
        }
    }
    const float wanted = step;
    // Take a box from -300 to -100 that wants a step of 320 to reach a margin of 20. If its target
    // ends at -150, the limit is 200, the step falls short and the billboard hides. If the target
    // reaches 40, the limit is 340 and it stands whole.
    step = std::clamp(step, std::min(0.f, lowest - right), std::max(0.f, highest - left));
    // Cut at the edge, it would follow what it belongs to out of view: it hides until it can stand whole again.
    constexpr float kCutPixels = 0.5f;
    // It cannot step off its building upwards or downwards: cut at the screen's top or bottom, or partly under the
    // HUD's bar, it hides too. Its bubble breathes, its edges moving by a few hundredths of its height: once hidden,
    // it shows again only where it stands whole by that much, or a view at rest with its edge just there would have it
    // blink as it breathes.
    constexpr float kBreathShare = 0.03f;
    // For a bubble 100 pixels tall, a shown one hides once its bottom is below -0.5, and a hidden
    // one returns only from 3 upwards.
    const float room = _shown ? -kCutPixels : std::max(kCutPixels, kBreathShare * (top - bottom));
    const float height = static_cast<float>(Screen::Height());
    bool cutUpOrDown = bottom < room || top > height - room;
    if (const Ref<BillboardsController> spawner = Spawner) {
        const Rect bar = spawner->BarOnScreen();
        const float from = left + step;
        const float to = right + step;
        cutUpOrDown = cutUpOrDown ||
                      (bar.width > 0 && bar.height > 0 && top > bar.y - room && from < bar.x + bar.width && to > bar.x);
    }
    Show(std::abs(wanted - step) <= kCutPixels && !cutUpOrDown);
    const Vector3 here = transform->Position();
    const Vector3 across = camera.GetTransform()->Right();
    // Moving along the camera's right keeps the depth, so one unit's width in pixels holds for the
    // whole step: 50 pixels at 25 a unit is 2 units.
    const float pixelsAUnit = camera.WorldToScreenPoint(here + across).x - camera.WorldToScreenPoint(here).x;
    if (std::abs(step) < 0.01f || std::abs(pixelsAUnit) < 1e-4f) {
        return;
    }
    transform->SetPosition(here + across * (step / pixelsAUnit));
    _aside = true;
    // Read back as a local position, so a target that carries the billboard along does not look
    // like a new placement.
    _steppedTo = transform->LocalPosition();
}

void ScreenSpaceBillboardController::Initialize(const Ref<ICameraController>& cameraController) {
    BaseBillboardController::Initialize(cameraController);
    MoveOverTarget();
}

void ScreenSpaceBillboardController::OnLateUpdate() {
    MoveOverTarget();
}

void ScreenSpaceBillboardController::MoveOverTarget() {
    const Ref<ICameraController> controller = CameraController;
    if (!controller) {
        return;
    }
    const Vector3 point = TargetAdjustedPosition();
    const Ref<Transform> parent = GetTransform()->Parent();
    if (!parent) {
        GetTransform()->SetPosition(point);
        ScaleBillboard();
        return;
    }
    Ref<RectTransform> area;
    // The parent itself may be a plain transform, so the nearest rectangle above it gives the
    // size.
    for (Ref<Transform> at = parent; at && !area; at = at->Parent()) {
        area = at.As<RectTransform>();
    }
    const Ref<Velder::Camera> camera = controller->Camera();
    if (!area || !camera) {
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(point);
    const Vector2 size = area->SizeDelta();
    // Measured from the area's middle: x 750 on a screen 1000 wide, in an area 800 wide, gives
    // 200.
    GetTransform()->SetLocalPosition({(screen.x / static_cast<float>(Screen::Width()) - 0.5f) * size.x,
                                      (screen.y / static_cast<float>(Screen::Height()) - 0.5f) * size.y, 0});
    ScaleBillboard();
}

void BillboardsController::Describe(TypeBuilder<BillboardsController>& type) {}
VELDER_REGISTER(BillboardsController);

Ref<BaseBillboardController> BillboardsController::SpawnWorldSpace(const Ref<VelderEntity>& prefab,
                                                                   const Ref<VelderEntity>& target) {
    if (!prefab || !target) {
        return nullptr;
    }
    const Ref<VelderEntity> billboard = Tessaro::Pooling::VelderObjectPool::Spawn(prefab);
    billboard->GetTransform()->SetParent(target->GetTransform(), false);
    billboard->SetLayerRecursively(target->Layer());
    const Ref<WorldSpaceBillboardController> controller = billboard->GetOrAddComponent<WorldSpaceBillboardController>();
    // When only the children are scaled, nothing later sets the billboard's own scale, so a reused
    // one depends on this line.
    billboard->GetTransform()->SetLocalScale(controller->InitialScale());
    controller->Target = target;
    controller->Spawner = this;
    const Ref<BaseCameraController> camera = CameraController;
    controller->Initialize(camera, RenderMode::WorldSpace, "Default", kWorldSpaceBillboardSortingOrder);
    return controller;
}

Ref<BaseBillboardController> BillboardsController::SpawnScreenSpace(const Ref<VelderEntity>& prefab,
                                                                    const Ref<Canvas>& canvas,
                                                                    const Ref<VelderEntity>& target) {
    // Only the prefab and the canvas are required; a null target puts the billboard at its offset.
    if (!prefab || !canvas) {
        return nullptr;
    }
    const Ref<VelderEntity> billboard = Tessaro::Pooling::VelderObjectPool::Spawn(prefab);
    billboard->GetTransform()->SetParent(canvas->GetTransform(), false);
    billboard->SetLayerRecursively(canvas->Entity()->Layer());
    const Ref<ScreenSpaceBillboardController> controller =
        billboard->GetOrAddComponent<ScreenSpaceBillboardController>();
    // Must precede Initialize, which already places the billboard over its target.
    controller->Target = target;
    const Ref<BaseCameraController> camera = CameraController;
    controller->Initialize(camera);
    return controller;
}

// The entity goes back to the pool and a later spawn may hand it out again, so callers should drop
// their references to it. Null is ignored.
void BillboardsController::Remove(const Ref<VelderEntity>& billboard) {
    if (billboard) {
        Tessaro::Pooling::VelderObjectPool::Recycle(billboard, true);
    }
}
