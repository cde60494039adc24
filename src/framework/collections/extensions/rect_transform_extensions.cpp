/*
 * Moves, resizes and measures UI rectangles. The setters for corners all work out where the pivot
 * has to go and end in `SetPositionOfPivot`, and those for width and height end in `SetSize`. The
 * measuring functions start from the world corners, and the bounds tests project these through a
 * camera and count how many land inside. The screen tests are the same tests with the whole screen
 * as bounds.
 */
#include "framework/collections/extensions/rect_transform_extensions.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Base::RectTransformExtensions {

namespace {

// Indices into the array from `WorldCorners`, so the order must match the one used there.
// `CornerCount` follows from it and has to stay last.
enum Corner { BottomLeft, TopLeft, TopRight, BottomRight, CornerCount };

void PlacePoint(const RectRef& trans, Vector2 normalizedPoint, Vector2 position) {
    // Steps from the wanted point to the pivot, measured in the rectangle's size. With pivot (0.5,
    // 0.5) and size (100, 40), putting the top left (0, 1) at (10, 50) moves the pivot to (60,
    // 30).
    SetPositionOfPivot(trans, position + (trans->Pivot() - normalizedPoint) * trans->Size());
}

// Compares in screen coordinates, so the bounds must be given in those too.
std::ptrdiff_t CountCornersInside(const RectRef& trans, const Ref<Camera>& camera, const Rect& bounds) {
    return std::ranges::count_if(trans->WorldCorners(), [&](Vector3 corner) {
        return bounds.Contains(camera->WorldToScreenPoint(corner).XY());
    });
}

Rect WholeScreen() {
    // Read anew on each call, so it follows a change of the screen size.
    return Rect::MinMax(Vector2::Zero, Screen::Size());
}

} // namespace

void SetDefaultScale(const RectRef& trans) {
    trans->SetLocalScale(Vector3::One);
}

void SetPivotAndAnchors(const RectRef& trans, Vector2 aVec) {
    trans->SetPivot(aVec);
    SetAndAnchors(trans, aVec);
}

void SetAndAnchors(const RectRef& trans, Vector2 aVec) {
    trans->SetAnchorMin(aVec);
    trans->SetAnchorMax(aVec);
}

void SetPositionOfPivot(const RectRef& trans, Vector2 newPos) {
    // Keeps the depth, since a 2D position says nothing about z.
    trans->SetLocalPosition({newPos, trans->LocalPosition().z});
}

void SetLeftBottomPosition(const RectRef& trans, Vector2 newPos) {
    PlacePoint(trans, PivotBottomLeft, newPos);
}

void SetLeftTopPosition(const RectRef& trans, Vector2 newPos) {
    PlacePoint(trans, PivotTopLeft, newPos);
}

void SetRightBottomPosition(const RectRef& trans, Vector2 newPos) {
    PlacePoint(trans, PivotBottomRight, newPos);
}

void SetRightTopPosition(const RectRef& trans, Vector2 newPos) {
    PlacePoint(trans, PivotTopRight, newPos);
}

void SetSize(const RectRef& trans, Vector2 newSize) {
    // Adds the difference instead of setting the size outright, so whatever part the anchors
    // contribute is left in place. A size of 180 with a delta of -20 becomes 200 by raising the
    // delta to 0.
    trans->SetSizeDelta(trans->SizeDelta() + (newSize - trans->Size()));
}

void SetWidth(const RectRef& trans, float newSize) {
    SetSize(trans, {newSize, trans->Size().y});
}

void SetHeight(const RectRef& trans, float newSize) {
    SetSize(trans, {trans->Size().x, newSize});
}

Vector3 GetWorldCenterPoint(const RectRef& trans) {
    const auto corners = trans->WorldCorners();
    const Vector3 origin = corners[BottomLeft];
    // Goes half the width and half the height from the bottom left corner and keeps that corner's
    // z. Corners at (10, 20), (110, 20) and (10, 60) give (60, 40).
    return origin + Vector3(corners[BottomRight].x - origin.x, corners[TopLeft].y - origin.y) * 0.5f;
}

// The corner is in world space but the size is the rectangle's own, so `scale` has to bring it to
// world units.
Rect GetWorldRect(const RectRef& trans, Vector2 scale) {
    const Vector3 origin = trans->WorldCorners()[BottomLeft];
    const Vector2 size = trans->Size() * scale;
    return {origin.x, origin.y, size.x, size.y};
}

Rect GetScreenRect(const RectRef& trans, const Ref<Camera>& camera) {
    const auto corners = trans->WorldCorners();
    const auto onScreen = [&](Corner corner) { return camera->WorldToScreenPoint(corners[corner]).XY(); };
    // The right edge comes from the bottom right corner and the top edge from the top left one.
    return Rect::MinMax(onScreen(BottomLeft), {onScreen(BottomRight).x, onScreen(TopLeft).y});
}

bool IsOutOfBounds(const RectRef& trans, const Ref<Camera>& camera, const Rect& boundsRect) {
    // One corner outside is enough, so a rectangle with one to three corners inside is out of
    // bounds but not totally out.
    return CountCornersInside(trans, camera, boundsRect) < CornerCount;
}

bool IsTotallyOutOfBounds(const RectRef& trans, const Ref<Camera>& camera, const Rect& boundsRect) {
    return CountCornersInside(trans, camera, boundsRect) == 0;
}

bool IsOutOfScreenBounds(const RectRef& trans, const Ref<Camera>& camera) {
    return IsOutOfBounds(trans, camera, WholeScreen());
}

bool IsTotallyOutOfScreenBounds(const RectRef& trans, const Ref<Camera>& camera) {
    return IsTotallyOutOfBounds(trans, camera, WholeScreen());
}

} // namespace Tessaro::Base::RectTransformExtensions
