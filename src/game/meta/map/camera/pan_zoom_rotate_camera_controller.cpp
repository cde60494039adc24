#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/box_collider.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/screen.h"
#include "engine/tween/tweens.h"
#include "engine/ui/events/event_data.h"
#include "framework/collections/extensions/touch_extension.h"

#include <algorithm>
#include <limits>

using namespace Velder;

namespace {

// The share of the view that one notch of the wheel zooms by.
constexpr float kWheelZoomStep = 0.1f;
// The share of the screen's height that a focus keeps clear between what it keeps whole and each edge.
constexpr float kFocusEdge = 0.03f;

} // namespace

void PanZoomRotateCameraController::Describe(TypeBuilder<PanZoomRotateCameraController>& type) {
    type.Field("RotationEnabled", &PanZoomRotateCameraController::RotationEnabled);
    type.Field("PanEnabled", &PanZoomRotateCameraController::PanEnabled);
    type.Field("ZoomEnabled", &PanZoomRotateCameraController::ZoomEnabled);
    type.Field("_bounds", &PanZoomRotateCameraController::_bounds);
    type.Field("_maxMapDistanceToCamera", &PanZoomRotateCameraController::_maxMapDistanceToCamera);
    type.Field("_desiredZoomLevel", &PanZoomRotateCameraController::_desiredZoomLevel);
    type.Field("_sidesInsideBounds", &PanZoomRotateCameraController::_sidesInsideBounds);
}
VELDER_REGISTER(PanZoomRotateCameraController);

void PanZoomRotateCameraController::Awake() {
    BaseCameraController::Awake();
    _lastZoomLevelTarget = _desiredZoomLevel;
    ScaleOrthoSize(_desiredZoomLevel);
}

void PanZoomRotateCameraController::Update() {
    BaseCameraController::Update();
    if (!Maths::Approximately(_desiredZoomLevel, _lastZoomLevelTarget)) {
        _lastZoomLevelTarget = _desiredZoomLevel;
        ScaleOrthoSize(_desiredZoomLevel);
    }
}

void PanZoomRotateCameraController::OnDragOneTouch(const Touch& touch) {
    if (PanEnabled) {
        DoPan(Tessaro::Base::TouchExtension::NormalizedDeltaPosition(touch));
    }
}

void PanZoomRotateCameraController::OnDragTwoTouches(const Touch& touch0, const Touch& touch1) {
    if (PanEnabled) {
        UpdatePan2Touches(touch0, touch1);
    }
    if (ZoomEnabled) {
        UpdateZoom(touch0, touch1, false);
    }
    if (RotationEnabled) {
        UpdateRotation(touch0, touch1);
    }
    KeepInsideBounds();
}

void PanZoomRotateCameraController::OnDragLeftMouse(PointerEventData& eventData) {
    if (PanEnabled) {
        DoPan(eventData.delta);
    }
}

void PanZoomRotateCameraController::OnDragRightMouse(PointerEventData& eventData) {
    if (RotationEnabled) {
        DoRotate(_pivot, eventData.delta.x);
        KeepInsideBounds();
    }
}

void PanZoomRotateCameraController::OnScrollWheel(PointerEventData& eventData) {
    if (ZoomEnabled) {
        DoZoom(1 - kWheelZoomStep * eventData.scrollDelta.y, eventData.position, false);
        KeepInsideBounds();
    }
}

Vector3 PanZoomRotateCameraController::ClampPositionInsideBounds(Vector3 position) const {
    if (!_bounds || !_sidesInsideBounds) {
        return ClampViewInsideBounds(position, 0);
    }
    return ClampViewInsideBounds(position, Camera()->orthographicSize);
}

Vector3 PanZoomRotateCameraController::ClampViewInsideBounds(Vector3 position, float size) const {
    if (!_bounds) {
        return position;
    }
    return _sidesInsideBounds ? KeepSidesInsideBounds(ClampMiddleInsideBounds(position), size)
                              : ClampMiddleInsideBounds(position);
}

Vector3 PanZoomRotateCameraController::KeepSidesInsideBounds(Vector3 position, float size) const {
    // Along the view's width: where the box's shadow begins and ends, and how far the view reaches to each side.
    const Vector3 right = GetTransform()->Right();
    float first = std::numeric_limits<float>::max();
    float last = std::numeric_limits<float>::lowest();
    for (const Vector3& corner : BoxCorners(_bounds->WorldBounds())) {
        first = std::min(first, Vector3::Dot(corner, right));
        last = std::max(last, Vector3::Dot(corner, right));
    }
    const float half = size * Camera()->Aspect();
    const float middle = Vector3::Dot(position, right);
    // A view narrower than the box stays inside it, a wider one keeps all of it in sight.
    const float low = half * 2 <= last - first ? first + half : last - half;
    const float high = half * 2 <= last - first ? last - half : first + half;
    return position + right * (Maths::Clamp(middle, low, high) - middle);
}

Vector3 PanZoomRotateCameraController::ClampMiddleInsideBounds(Vector3 position) const {
    const Ref<Transform> transform = GetTransform();
    const Vector3 forward = transform->Forward();
    const auto meetsTheBox = [&](Vector3 at) { return _bounds->Raycast(Ray{at, forward}, _maxMapDistanceToCamera); };
    if (meetsTheBox(position)) {
        return position;
    }
    const Vector3 cut = CutBackToTheBox(position);
    // A move that its part into or out of the map alone would leave on the box went past a side only, and is cut back
    // across alone. The box's point nearest to where the axis met a plane across the view lies deeper or shallower
    // in a thin box, where the axis meets it off its middle: a drag against a side of the dragons map's box carried
    // the view that far into the map at the first push past it, the islands up the screen.
    const Vector3 flat{transform->Right().x, 0, transform->Right().z};
    const Vector3 right = flat.Normalized();
    const Vector3 across = right * Vector3::Dot(position - transform->Position(), right);
    if (Vector3::Dot(across, across) > 0 && meetsTheBox(position - across)) {
        return position + right * Vector3::Dot(cut - position, right);
    }
    return cut;
}

Vector3 PanZoomRotateCameraController::CutBackToTheBox(Vector3 position) const {
    const Ref<Transform> transform = GetTransform();
    const Vector3 forward = transform->Forward();
    // Cut the move back to the box's edge.
    const Plane boundsPlane = Plane::Through(-forward, _bounds->GetTransform()->Position());
    const auto depth = boundsPlane.Raycast(Ray{transform->Position(), forward});
    if (!depth) {
        return transform->Position();
    }
    const Vector3 wanted = Ray{position, forward}.GetPoint(*depth);
    const Vector3 inside = _bounds->WorldBounds().ClosestPoint(wanted);
    // Back from the edge at the camera's own height, as every pan keeps it: any other step back would carry the
    // camera up or down at each push against the edge, and drags to and fro would walk it through the islands.
    const Plane heightPlane = Plane::Through(Vector3::Up, transform->Position());
    const Ray back{inside, -forward};
    const auto distance = heightPlane.Raycast(back);
    return distance ? back.GetPoint(*distance) : transform->Position();
}

void PanZoomRotateCameraController::TweenZoom(float value) {
    const Vector3 position = GetTransform()->Position();
    const float size = Camera()->orthographicSize;
    const float factor = _focusNearest > 0 && size > 0 ? std::max(value, std::min(1.f, _focusNearest / size)) : value;
    DoZoom(factor, {position.x, position.y}, false);
}

void PanZoomRotateCameraController::StartFocusCameraTransition(const Ref<Transform>& target, float targetZoom,
                                                               float zoomDuration, float keepDuration,
                                                               Callback<> callback, std::optional<Rect> whole) {
    Vector3 standing = PanZoomRotationCameraControllerTileMapExtension::GetCameraPositionForPosition(
        Ref<BaseCameraController>(this), target->Position());
    _focusNearest = 0;
    if (whole) {
        const auto [aside, nearest] = FocusKeepingWhole(target->Position(), *whole);
        standing = standing + aside;
        _focusNearest = nearest;
    }
    GetTransform()->SetPosition(standing);
    Tweens::Float(1, targetZoom, zoomDuration, {this, &PanZoomRotateCameraController::TweenZoom})
        ->SetEase(Ease::InQuad);
    if (callback) {
        Tweens::DelayedCall(zoomDuration + keepDuration, std::move(callback))->SetUnscaledTime();
    }
}

std::pair<Vector3, float> PanZoomRotateCameraController::FocusKeepingWhole(Vector3 target, const Rect& whole) const {
    const Ref<Velder::Camera> camera = Camera();
    const Vector2 screen = Screen::Size();
    const float size = camera->orthographicSize;
    if (screen.x <= 0 || screen.y <= 0 || size <= 0) {
        return {Vector3::Zero, 0};
    }
    // The area in world units across the view from the target, which the jump puts in the middle.
    const Vector2 aim = camera->WorldToScreenPoint(target).XY();
    const float unitsPerPixel = 2 * size / screen.y;
    const Vector2 low = (whole.Min() - aim) * unitsPerPixel;
    const Vector2 high = (whole.Max() - aim) * unitsPerPixel;
    // The view's half height and half width, less the edges' room, at an orthographic size s: s * shareHigh and
    // s * shareWide.
    const float aspect = screen.x / screen.y;
    const float shareHigh = 1 - 2 * kFocusEdge;
    const float shareWide = aspect - 2 * kFocusEdge;
    const float fits = std::max((high.y - low.y) / 2 / shareHigh, (high.x - low.x) / 2 / shareWide);
    const float nearest = std::min(fits, size);
    // Composed for the size that the zoom reaches, it holds for every size on the way there.
    const float reached = std::max(nearest, MinZoom() * DefaultCameraSize());
    // Where the area is no wider than the view, the view's middle may stand anywhere from `highEnd - half` to
    // `lowEnd + half`; where it fills the view exactly, both are its middle, and rounding can put them a hair the
    // wrong way round.
    const auto along = [](float lowEnd, float highEnd, float half) {
        const float first = highEnd - half;
        const float last = lowEnd + half;
        return highEnd - lowEnd <= 2 * half ? std::clamp(0.f, std::min(first, last), std::max(first, last))
                                            : (lowEnd + highEnd) / 2;
    };
    const Ref<Transform> transform = GetTransform();
    const Vector3 aside = transform->Right() * along(low.x, high.x, reached * shareWide) +
                          transform->Up() * along(low.y, high.y, reached * shareHigh);
    return {aside, nearest};
}

namespace PanZoomRotationCameraControllerTileMapExtension {

Vector3 GetCameraPositionForPosition(const Ref<BaseCameraController>& controller, Vector3 targetPosition) {
    if (!controller) {
        return Vector3::Zero;
    }
    const Ref<Transform> camera = controller->GetTransform();
    const Plane height = Plane::Through(Vector3::Up, camera->Position());
    const Ray back{targetPosition, -camera->Forward()};
    const auto distance = height.Raycast(back);
    return distance ? back.GetPoint(*distance) : Vector3::Zero;
}

void CenterCameraOnPosition(const Ref<BaseCameraController>& controller, Vector3 targetPosition) {
    if (controller) {
        controller->GetTransform()->SetPosition(GetCameraPositionForPosition(controller, targetPosition));
    }
}

} // namespace PanZoomRotationCameraControllerTileMapExtension
