/*
 * Moves a camera over the ground by drag, pinch, twist and scroll. The connected event system
 * reports the input, a drag is passed on by the number of touches or the mouse button, and the
 * helpers for two touches turn finger movement into a pan, a zoom factor or an angle. Zoom is
 * measured against the size, field of view and distance recorded on waking, so Awake must run
 * before the zoom is read or changed. A move also leaves a velocity behind, on which Update can
 * let the camera glide.
 */
#include "game/meta/map/camera/base_camera_controller.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/events/event_data.h"
#include "framework/collections/extensions/camera_extension.h"
#include "framework/collections/extensions/touch_extension.h"
#include "framework/ui/eventsystems/action_event_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace Velder;
using Tessaro::Base::TouchExtension::NormalizedDeltaPosition;
using Tessaro::EventSystems::IActionEventSystem;
namespace CameraExtension = Tessaro::Base::CameraExtension;

namespace {

// Multiplying by it turns radians into degrees, dividing turns degrees into radians.
constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

/// A direction of the camera laid flat on the ground.
Vector3 Flat(Vector3 direction) {
    // The height is dropped before normalizing, so the length is 1 whatever the camera's pitch.
    return Vector3{direction.x, 0, direction.z}.Normalized();
}

// Pan, pinch and twist each compare the touches now with where they were one movement earlier.
Vector2 PreviousPosition(const Touch& touch) {
    return touch.position - NormalizedDeltaPosition(touch);
}

} // namespace

void BaseCameraController::Describe(TypeBuilder<BaseCameraController>& type) {
    type.Field("_minStaticZoom", &BaseCameraController::_minStaticZoom);
    type.Field("_maxStaticZoom", &BaseCameraController::_maxStaticZoom);
    type.Field("_usingFovZoom", &BaseCameraController::_usingFovZoom);
    type.Field("_rotationFactor", &BaseCameraController::_rotationFactor);
    type.Field("_minYAxis", &BaseCameraController::_minYAxis);
    type.Field("_maxYAxis", &BaseCameraController::_maxYAxis);
    type.Field("_inertiaRatio", &BaseCameraController::_inertiaRatio);
}
VELDER_REGISTER(BaseCameraController);

// Takes off or adds one turn at most before clamping: 370 becomes 10, while 350 stays 350. As
// std::clamp requires, min must not be above max.
float BaseCameraController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) {
        angle += 360;
    }
    if (angle > 360) {
        angle -= 360;
    }
    return std::clamp(angle, min, max);
}

void BaseCameraController::Awake() {
    _camera = GetComponent<Velder::Camera>();
    if (!_camera) {
        throw ArgumentNullException("_camera", "_camera cannot be null or empty!");
    }
    // The sine of the pitch later tells how far an orthographic view stretches over the ground.
    _camSinAngle = std::sin(GetTransform()->EulerAngles().x / kDegreesPerRadian);
    _originalOrthoSize = _camera->orthographicSize;
    _originalFieldOfView = _camera->fieldOfView;
    // Needs _camera, so it comes after the check above.
    _originalDistance = DistanceToGround();
}

void BaseCameraController::SetEventSystem(const Ref<IActionEventSystem>& eventSystem) {
    // Must come before the new system is stored, as the handlers are removed from whichever system
    // _eventSystem holds.
    DisconnectEventSystem();
    _eventSystem = eventSystem;
    ConnectEventSystem();
}

void BaseCameraController::ConnectEventSystem() {
    const Ref<IActionEventSystem> events = _eventSystem;
    // The flag keeps a second call from adding the handlers twice, which would apply each drag
    // twice.
    if (!events || _eventSystemIsConnected) {
        return;
    }
    events->OnBeginDrag.Add(this, &BaseCameraController::OnBeginDrag);
    events->OnEndDrag.Add(this, &BaseCameraController::OnEndDrag);
    events->OnDragMain.Add(this, &BaseCameraController::OnDragMain);
    events->OnScroll.Add(this, &BaseCameraController::OnScroll);
    _eventSystemIsConnected = true;
}

void BaseCameraController::DisconnectEventSystem() {
    const Ref<IActionEventSystem> events = _eventSystem;
    if (!events || !_eventSystemIsConnected) {
        return;
    }
    events->OnBeginDrag.Remove(this, &BaseCameraController::OnBeginDrag);
    events->OnEndDrag.Remove(this, &BaseCameraController::OnEndDrag);
    events->OnDragMain.Remove(this, &BaseCameraController::OnDragMain);
    events->OnScroll.Remove(this, &BaseCameraController::OnScroll);
    _eventSystemIsConnected = false;
}

void BaseCameraController::OnBeginDrag(PointerEventData& eventData) {
    _pivot = CameraExtension::WorldPosFromScreenPos(_camera, eventData.position);
    // A new drag takes over from a glide; otherwise Update would go on moving the camera under the
    // finger.
    _usingInertia = false;
}

void BaseCameraController::OnDragMain(PointerEventData& eventData) {
    const int touches = Input::TouchCount();
    // Touches go before the mouse, and a third finger is ignored. The pointer's id counts only
    // when no touch is down.
    if (touches >= 2) {
        OnDragTwoTouches(Input::GetTouch(0), Input::GetTouch(1));
    } else if (touches == 1) {
        OnDragOneTouch(Input::GetTouch(0));
    } else if (eventData.pointerId == LeftMouseId) {
        OnDragLeftMouse(eventData);
    } else if (eventData.pointerId == RightMouseId) {
        OnDragRightMouse(eventData);
    }
}

float BaseCameraController::DistanceToGround() const {
    // Filled in by the call but not used, as only the distance matters here.
    Vector3 ground;
    return CameraExtension::WorldPosDistance(_camera, ground);
}

// The present zoom as a ratio to the one on waking, where smaller is nearer: a size of 5 that is
// now 2.5 gives 0.5. The projection and _usingFovZoom decide which of the three recorded values it
// is measured by.
float BaseCameraController::AccumZoom() const {
    if (_camera->orthographic) {
        return _camera->orthographicSize / _originalOrthoSize;
    }
    if (_usingFovZoom) {
        return _camera->fieldOfView / _originalFieldOfView;
    }
    return DistanceToGround() / _originalDistance;
}

float BaseCameraController::PercentageZoom() const {
    // Turned round, so that the nearest zoom gives 1 and the farthest 0. With limits 0.5 and 2, an
    // accumulated 1.25 gives 1 - 0.75 / 1.5 = 0.5. The limits must differ.
    return 1 - (AccumZoom() - MinZoom()) / (MaxZoom() - MinZoom());
}

void BaseCameraController::SetTargetCenter(Vector3 center) {
    _targetCenter = center;
    // Zero angles keep the yaw and the distance, but the camera is still moved to look straight at
    // the center, without roll and with its pitch inside the limits.
    DoRotateAround(center, Vector2::Zero);
}

Vector2 BaseCameraController::CalculateCurrentCameraWidhAndHeightOrtho() const {
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    const float size = _camera->orthographicSize;
    // The size is half the view's height, and a slanted view covers more ground than its height.
    // At a pitch of 30 degrees, whose sine is 0.5, a size of 5 covers 10 / 0.5 = 20 units of
    // depth.
    return {aspect * 2 * size, 2 * size / _camSinAngle};
}

// A slanted perspective view covers more width far away than near, so both lengths are taken along
// the lines through the screen's middle, from edge to edge.
Vector2 BaseCameraController::CalculateCurrentCameraWidthAndHeightPerpective() const {
    const Vector3 bottom = CameraExtension::WorldPosFromScreenNormalized(_camera, {0, -1});
    const Vector3 top = CameraExtension::WorldPosFromScreenNormalized(_camera, {0, 1});
    const Vector3 left = CameraExtension::WorldPosFromScreenNormalized(_camera, {-1, 0});
    const Vector3 right = CameraExtension::WorldPosFromScreenNormalized(_camera, {1, 0});
    return {(right - left).Magnitude(), (top - bottom).Magnitude()};
}

Vector2 BaseCameraController::CalculateCurrentCameraWidthAndHeight() const {
    return _camera->orthographic ? CalculateCurrentCameraWidhAndHeightOrtho()
                                 : CalculateCurrentCameraWidthAndHeightPerpective();
}

Vector2 BaseCameraController::WorldUnitsPerScreenUnit() const {
    const Vector2 view = CalculateCurrentCameraWidthAndHeight();
    // A view 20 units wide on a screen of 1000 pixels gives 0.02 units for each pixel.
    return {view.x / static_cast<float>(Screen::Width()), view.y / static_cast<float>(Screen::Height())};
}

Vector3 BaseCameraController::ScreenDelta2CameraDelta(Vector2 screenDelta) const {
    const Vector2 units = WorldUnitsPerScreenUnit();
    const Ref<Transform> transform = GetTransform();
    // Both parts are negated, so that the ground follows the finger: at 0.02 units a pixel, a drag
    // of 50 pixels to the right moves the camera 1 unit to the left. Flat directions keep its
    // height as it is.
    return Flat(transform->Right()) * -(screenDelta.x * units.x) -
           Flat(transform->Forward()) * (screenDelta.y * units.y);
}

void BaseCameraController::UpdatePan2Touches(const Touch& touch0, const Touch& touch1) {
    // Only the movement of the midpoint pans, so fingers that spread equally to both sides give no
    // pan.
    const Vector2 current = (touch0.position + touch1.position) * 0.5f;
    const Vector2 previous = (PreviousPosition(touch0) + PreviousPosition(touch1)) * 0.5f;
    DoPan(current - previous);
}

void BaseCameraController::MovePosition(Vector3 delta) {
    const Ref<Transform> transform = GetTransform();
    // The bounds limit the position only; the velocity below comes from the whole delta asked for.
    transform->SetPosition(ClampPositionInsideBounds(transform->Position() + delta));
    // A frame that took no time gives no speed to glide on.
    const float step = Time::DeltaTime();
    _velocity = step > 0 ? delta / step : Vector3::Zero;
}

void BaseCameraController::KeepInsideBounds() {
    // The camera is unset until Awake has run, and an earlier call changes nothing.
    if (!_camera) {
        return;
    }
    const Ref<Transform> transform = GetTransform();
    transform->SetPosition(ClampPositionInsideBounds(transform->Position()));
}

void BaseCameraController::Update() {
    if (!_usingInertia) {
        return;
    }
    // This sets _velocity again from the step just made, so the slowing has to come after it. With
    // a ratio of 0.9, a speed of 10 becomes 9, then 8.1, counted by frames and not by seconds. A
    // frame that took no time leaves a velocity of zero and so ends the glide.
    MovePosition(_velocity * Time::DeltaTime());
    _velocity = _velocity * _inertiaRatio;
    _usingInertia = _velocity.Magnitude() > 0;
}

void BaseCameraController::UpdateZoom(const Touch& touch0, const Touch& touch1, bool translate) {
    const float current = (touch0.position - touch1.position).Magnitude();
    const float previous = (PreviousPosition(touch0) - PreviousPosition(touch1)).Magnitude();
    // Touches on one spot give no measure of a pinch.
    if (current <= 0 || previous <= 0) {
        return;
    }
    // Fingers that go from 100 to 200 pixels apart give 0.5, and a factor below 1 brings the view
    // nearer.
    DoZoom(previous / current, (touch0.position + touch1.position) * 0.5f, translate);
}

// Shortens a factor that would overshoot, so that the zoom lands on the limit: at an accumulated
// 1.5 with a max of 2, a factor of 2 becomes 2 / 1.5, about 1.33. Only the limit that the zoom
// moves towards is tested, so a camera already beyond max can still zoom in by small steps.
float BaseCameraController::SetZoomBetweenLimits(float zoomFactor, float min, float max) const {
    constexpr float tolerance = std::numeric_limits<float>::denorm_min();
    const float accumulated = AccumZoom();
    if (zoomFactor > 1 && accumulated * zoomFactor - max > tolerance) {
        return max / accumulated;
    }
    if (zoomFactor < 1 && min - accumulated * zoomFactor > tolerance) {
        return min / accumulated;
    }
    return zoomFactor;
}

void BaseCameraController::DoZoom(float zoomFactor, Vector2 screenPoint, bool translate) {
    const float factor = SetZoomBetweenLimits(zoomFactor, MinZoom(), MaxZoom());
    const Ref<Transform> transform = GetTransform();
    if (_usingFovZoom) {
        // Measured before the size changes, as the offset is counted at the old scale.
        const Vector2 units = WorldUnitsPerScreenUnit();
        const Vector2 offset = Vector2{(screenPoint.x - static_cast<float>(Screen::Width()) * 0.5f) * units.x,
                                       (screenPoint.y - static_cast<float>(Screen::Height()) * 0.5f) * units.y} *
                               (factor - 1);
        // Keeps the point under the fingers in place. A point 2 units right of the middle, zoomed
        // by 0.5, gives an offset of -1; the camera moves 1 unit right, and the point, now 1 unit
        // from the middle, shows at the same pixel.
        const Vector3 shift = Flat(transform->Right()) * -offset.x - Flat(transform->Forward()) * offset.y;
        // Both take the same factor, so AccumZoom changes alike whether the camera is orthographic
        // or in perspective.
        _camera->orthographicSize *= factor;
        _camera->fieldOfView *= factor;
        if (translate) {
            transform->SetPosition(transform->Position() + shift);
        }
        return;
    }
    const float distance = DistanceToGround();
    // Here the camera itself travels along its view, and screenPoint and translate play no part.
    // From a distance of 40, a factor of 0.5 moves it 20 forward and leaves 20.
    transform->SetPosition(transform->Position() + transform->Forward().Normalized() * (distance - factor * distance));
}

void BaseCameraController::ScaleOrthoSize(float zoomLevel) {
    // Counted from the original size, so repeated calls do not add up. A higher level is nearer,
    // the reverse of AccumZoom: level 2 halves the size.
    _camera->orthographicSize = _originalOrthoSize / zoomLevel;
}

void BaseCameraController::Reframe(float factor) {
    // Also before waking, which records the size that the camera has then.
    _originalOrthoSize *= factor;
    // Fetched anew, as _camera is not set before waking. Since the original size takes the same
    // factor, an orthographic camera's accumulated zoom stays as it was.
    GetComponent<Velder::Camera>()->orthographicSize *= factor;
}

float BaseCameraController::GetRotationAngle(const Touch& touch0, const Touch& touch1) const {
    const Vector2 before = (PreviousPosition(touch0) - PreviousPosition(touch1)).Normalized();
    const Vector2 across = Vector2{-before.y, before.x}.Normalized();
    const Vector2 now = (touch0.position - touch1.position).Normalized();
    // The earlier line between the touches and its perpendicular serve as axes, so the angle is
    // signed, counterclockwise positive. A line turned from (1, 0) to (0, 1) gives atan2(1, 0),
    // which is 90 degrees before the factor.
    return std::atan2(Vector2::Dot(now, across), Vector2::Dot(now, before)) * kDegreesPerRadian * _rotationFactor;
}

Vector3 BaseCameraController::GetPivotPos(const Touch& touch0, const Touch& touch1) const {
    return CameraExtension::WorldPosFromScreenPos(_camera, (touch0.position + touch1.position) * 0.5f);
}

void BaseCameraController::UpdateRotation(const Touch& touch0, const Touch& touch1) {
    DoRotate(GetPivotPos(touch0, touch1), GetRotationAngle(touch0, touch1));
}

void BaseCameraController::DoRotate(Vector3 pivot, float degrees) {
    const Ref<Transform> transform = GetTransform();
    const Quaternion turn = Quaternion::AngleAxis(degrees, Vector3::Up);
    const Vector3 position = transform->Position();
    const Vector3 offset = turn * (position - pivot);
    // Place and rotation turn by the same angle about the vertical through the pivot, so the pivot
    // stays put on the screen. The height is kept.
    transform->SetPosition({pivot.x + offset.x, position.y, pivot.z + offset.z});
    transform->SetRotation(turn * transform->Rotation());
}

void BaseCameraController::DoRotateAround(Vector3 center, Vector2 angles) {
    const Ref<Transform> transform = GetTransform();
    const Vector3 euler = transform->EulerAngles();
    // The limits keep the pitch from tipping over as the vertical angle adds up.
    const float pitch = ClampAngle(euler.x - angles.y * _rotationFactor, _minYAxis, _maxYAxis);
    const float yaw = euler.y + angles.x * _rotationFactor;
    const Quaternion rotation = Quaternion::Euler(pitch, yaw, 0);
    // Taken before the camera is moved, so that the orbit keeps its radius.
    const float distance = (transform->Position() - center).Magnitude();
    transform->SetRotation(rotation);
    // Stepping back from the center along the new view direction leaves the center in the middle
    // of the view.
    transform->SetPosition(center + rotation * Vector3{0, 0, -distance});
}
