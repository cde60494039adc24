#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/object.h"

#include <optional>

namespace Velder {
class Camera;
class RectTransform;
} // namespace Velder

/// Between the screen and rectangles. Without a camera, as on an overlay canvas, world space is screen space.
namespace Velder::RectTransformUtility {

Vector2 WorldToScreenPoint(const Ref<Camera>& camera, Vector3 point);
/// Where the screen point falls on the rectangle's plane, inside it or not; none when it misses the plane.
std::optional<Vector3> ScreenPointToWorldPoint(const RectTransform& rect, Vector2 point, const Ref<Camera>& camera);
std::optional<Vector2> ScreenPointToLocalPoint(const RectTransform& rect, Vector2 point, const Ref<Camera>& camera);
bool ContainsScreenPoint(const RectTransform& rect, Vector2 point, const Ref<Camera>& camera);

/// The upright rectangle that `rect` covers in the local space of `space`.
Rect RelativeRect(const RectTransform& space, const RectTransform& rect);
/// The upright rectangle that it covers on the screen, seen by its canvas's camera.
Rect ScreenRect(const RectTransform& rect);
/// The same seen by a given camera, or by none as on an overlay canvas.
Rect ScreenRect(const RectTransform& rect, const Ref<Camera>& camera);

} // namespace Velder::RectTransformUtility
