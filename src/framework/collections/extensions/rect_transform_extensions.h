#pragma once

#include "engine/ui/rect_transform.h"

namespace Velder {
class Camera;
}

/// Places and measures UI rectangles.
namespace Tessaro::Base::RectTransformExtensions {

using RectRef = Velder::Ref<Velder::RectTransform>;

inline constexpr Velder::Vector2 PivotTopLeft{0, 1};
inline constexpr Velder::Vector2 PivotTopCenter{0.5f, 1};
inline constexpr Velder::Vector2 PivotTopRight{1, 1};
inline constexpr Velder::Vector2 PivotMiddleLeft{0, 0.5f};
inline constexpr Velder::Vector2 PivotMiddleCenter{0.5f, 0.5f};
inline constexpr Velder::Vector2 PivotMiddleRight{1, 0.5f};
inline constexpr Velder::Vector2 PivotBottomLeft{0, 0};
inline constexpr Velder::Vector2 PivotBottomCenter{0.5f, 0};
inline constexpr Velder::Vector2 PivotBottomRight{1, 0};

void SetDefaultScale(const RectRef& trans);
void SetPivotAndAnchors(const RectRef& trans, Velder::Vector2 aVec);
/// Both anchors, but not the pivot.
void SetAndAnchors(const RectRef& trans, Velder::Vector2 aVec);

/// Each puts that point of the rectangle at a position in its parent's space.
void SetPositionOfPivot(const RectRef& trans, Velder::Vector2 newPos);
void SetLeftBottomPosition(const RectRef& trans, Velder::Vector2 newPos);
void SetLeftTopPosition(const RectRef& trans, Velder::Vector2 newPos);
void SetRightBottomPosition(const RectRef& trans, Velder::Vector2 newPos);
void SetRightTopPosition(const RectRef& trans, Velder::Vector2 newPos);

/// These resize around the pivot.
void SetSize(const RectRef& trans, Velder::Vector2 newSize);
void SetWidth(const RectRef& trans, float newSize);
void SetHeight(const RectRef& trans, float newSize);

Velder::Vector3 GetWorldCenterPoint(const RectRef& trans);
Velder::Rect GetWorldRect(const RectRef& trans, Velder::Vector2 scale);
Velder::Rect GetScreenRect(const RectRef& trans, const Velder::Ref<Velder::Camera>& camera);

/// These look at the four corners only: one that covers the bounds counts as totally outside them.
bool IsOutOfBounds(const RectRef& trans, const Velder::Ref<Velder::Camera>& camera, const Velder::Rect& boundsRect);
bool IsTotallyOutOfBounds(const RectRef& trans, const Velder::Ref<Velder::Camera>& camera,
                          const Velder::Rect& boundsRect);
bool IsOutOfScreenBounds(const RectRef& trans, const Velder::Ref<Velder::Camera>& camera);
bool IsTotallyOutOfScreenBounds(const RectRef& trans, const Velder::Ref<Velder::Camera>& camera);

} // namespace Tessaro::Base::RectTransformExtensions
