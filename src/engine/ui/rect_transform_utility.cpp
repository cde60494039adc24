/*
 * Converts between screen points and rectangles in both directions. Screen points are solved
 * against the rectangle's plane in ScreenPointToLocalPoint, on which the world point and the hit
 * test build; the rectangles come from projecting the four world corners and enclosing them.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas/canvas.h"

namespace Velder::RectTransformUtility {

namespace {

// Starts from a real corner rather than from zero, which would otherwise be drawn into the result.
// A square with sides of 100 turned by 45 degrees gives one of about 141.
template <class Projection>
Rect Enclose(const RectTransform& rect, Projection project) {
    const std::array<Vector3, 4> corners = rect.WorldCorners();
    Vector2 min = project(corners[0]);
    Vector2 max = min;
    for (const Vector3& corner : corners) {
        const Vector2 point = project(corner);
        min = Vector2::Min(min, point);
        max = Vector2::Max(max, point);
    }
    return Rect::MinMax(min, max);
}

} // namespace

Vector2 WorldToScreenPoint(const Ref<Camera>& camera, Vector3 point) {
    return (camera ? camera->WorldToScreenPoint(point) : point).XY();
}

std::optional<Vector3> ScreenPointToWorldPoint(const RectTransform& rect, Vector2 point, const Ref<Camera>& camera) {
    const std::optional<Vector2> local = ScreenPointToLocalPoint(rect, point, camera);
    return local ? std::optional(rect.TransformPoint(*local)) : std::nullopt;
}

std::optional<Vector2> ScreenPointToLocalPoint(const RectTransform& rect, Vector2 point, const Ref<Camera>& camera) {
    // Solves origin + x * right + y * up = ray(distance), which also works when the z scale is nothing.
    const Ray ray = camera ? camera->ScreenPointToRay(point) : Ray{point};
    const Vector3 right = rect.TransformVector(Vector3::Right);
    const Vector3 up = rect.TransformVector(Vector3::Up);
    const Vector3 normal = Vector3::Cross(right, up);
    const float slope = Vector3::Dot(normal, ray.direction);
    // The ray runs along the plane, or the rectangle is scaled to nothing along its width or
    // height and has no plane.
    if (slope == 0) {
        return std::nullopt;
    }
    const Vector3 toRay = ray.origin - rect.Position();
    // The distance along the ray is the negative of this quotient, so a positive one puts the
    // plane behind the camera. Without a camera both directions count.
    if (camera && Vector3::Dot(normal, toRay) / slope > 0) {
        return std::nullopt;
    }
    // Dividing by the slope also takes out the scale: with a world width of 2 per local unit, a
    // ray 10 to the right of the origin gives a local x of 5.
    return Vector2{Vector3::Dot(Vector3::Cross(toRay, up), ray.direction) / slope,
                   Vector3::Dot(Vector3::Cross(right, toRay), ray.direction) / slope};
}

bool ContainsScreenPoint(const RectTransform& rect, Vector2 point, const Ref<Camera>& camera) {
    const std::optional<Vector2> local = ScreenPointToLocalPoint(rect, point, camera);
    return local && rect.GetRect().Contains(*local);
}

Rect RelativeRect(const RectTransform& space, const RectTransform& rect) {
    return Enclose(rect, [&](Vector3 corner) { return space.InverseTransformPoint(corner).XY(); });
}

Rect ScreenRect(const RectTransform& rect) {
    const Ref<Canvas> canvas = rect.GetComponentInParent<Canvas>();
    // Outside a canvas this falls back to no camera, so world coordinates are taken as screen
    // ones.
    return ScreenRect(rect, canvas ? canvas->EventCamera() : nullptr);
}

Rect ScreenRect(const RectTransform& rect, const Ref<Camera>& camera) {
    return Enclose(rect, [&](Vector3 corner) { return WorldToScreenPoint(camera, corner); });
}

} // namespace Velder::RectTransformUtility
