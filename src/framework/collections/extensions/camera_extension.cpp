/*
 * Turns screen points into points on a fixed ground plane, and picks a camera for a canvas. Each
 * projection builds a ray, either from the camera's own conversion or by hand from its field of
 * view, and ends in `CastOnGround`, which yields both the point and the distance.
 */
#include "framework/collections/extensions/camera_extension.h"

#include "engine/core/maths/maths.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas/canvas.h"

#include <cmath>
#include <limits>

using namespace Velder;

namespace Tessaro::Base {

namespace {

// Shared by every cast here, so ground at another height is not taken into account.
constexpr Plane GroundPlane{Vector3::Up, 0};

float CastOnGround(const Ray& ray, Vector3& worldPos) {
    const std::optional<float> distance = GroundPlane.Raycast(ray);
    worldPos = distance ? ray.GetPoint(*distance) : Vector3::Zero;
    return distance.value_or(std::numeric_limits<float>::max());
}

} // namespace

Vector3 CameraExtension::WorldPosFromScreenPos(const Ref<Camera>& camera, Vector2 screenPos) {
    // The distance is dropped, so a caller can't tell a miss from a hit at the origin.
    // `WorldPosDistanceFromScreenPos` gives both.
    Vector3 worldPos;
    WorldPosDistanceFromScreenPos(camera, screenPos, worldPos);
    return worldPos;
}

Vector3 CameraExtension::WorldPosFromScreenNormalized(const Ref<Camera>& camera, Vector2 screenPos) {
    const Ref<Transform> eye = camera->GetTransform();
    // Half the view's height at distance 1, the field of view being the vertical angle. At 60
    // degrees it is about 0.577, and with an aspect of 2 the half width is about 1.155, so the
    // point (1, 1) aims at the top right corner.
    const float halfHeight = std::tan(camera->fieldOfView * Maths::DegToRad * 0.5f);
    const Vector3 direction = eye->Forward() + eye->Right() * (halfHeight * Screen::Aspect()) * screenPos.x +
                              eye->Up() * halfHeight * screenPos.y;
    Vector3 worldPos;
    CastOnGround({eye->Position(), direction.Normalized()}, worldPos);
    return worldPos;
}

float CameraExtension::WorldPosDistanceFromScreenPos(const Ref<Camera>& camera, Vector2 screenPos, Vector3& worldPos) {
    return CastOnGround(camera->ScreenPointToRay(screenPos), worldPos);
}

float CameraExtension::WorldPosDistance(const Ref<Camera>& camera, Vector3& worldPos) {
    return WorldPosDistanceFromScreenPos(camera, Screen::Size() * 0.5f, worldPos);
}

Ref<Camera> CanvasExtensions::GetCamera(const Ref<Canvas>& canvas) {
    const RenderMode mode = canvas->GetRenderMode();
    if (mode == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    return mode == RenderMode::ScreenSpaceCamera && canvas->WorldCamera() ? canvas->WorldCamera() : Camera::Main();
}

} // namespace Tessaro::Base
