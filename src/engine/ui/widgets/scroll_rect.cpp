#include "engine/ui/widgets/scroll_rect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>
#include <cmath>

namespace Velder {

namespace {

/// Below these, in units and units a second, the content counts as in place and as still.
constexpr float RestDistance = 0.01f;
constexpr float RestSpeed = 1;
/// Units a second above which a press on the gliding content only stops it.
constexpr float CatchSpeed = 150;
/// The speed that a drag leaves with is measured over this many seconds before the finger lifts, or over the last frame
/// when that is longer: time enough to even out a finger's tremor, short enough that a finger which stops before it
/// lifts stops the content too.
constexpr float SpeedWindow = 0.08f;
constexpr float RubberStiffness = 0.55f;

/// How far the content follows a pull beyond its end: ever less, and never a whole view.
float Rubber(float pull, float viewSize) {
    return viewSize > 0 ? (1 - 1 / (std::abs(pull) * RubberStiffness / viewSize + 1)) * viewSize * Maths::Sign(pull)
                        : 0;
}

} // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content);
    type.Field("viewport", &ScrollRect::viewport);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
    type.Field("movementType", &ScrollRect::movementType);
    type.Field("elasticity", &ScrollRect::elasticity);
    type.Field("inertia", &ScrollRect::inertia);
    type.Field("decelerationRate", &ScrollRect::decelerationRate);
    type.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    type.Field("onValueChanged", &ScrollRect::onValueChanged);
}
VELDER_REGISTER(ScrollRect);

Ref<RectTransform> ScrollRect::ViewRect() const {
    return viewport ? viewport : GetRectTransform();
}

Vector2 ScrollRect::NormalizedPosition() const {
    Vector2 position;
    if (content) {
        const Rect view = ViewRect()->GetRect();
        const Rect bounds = ContentBounds();
        for (int axis = 0; axis < 2; ++axis) {
            const float hidden = bounds.Size()[axis] - view.Size()[axis];
            position[axis] = hidden > RestDistance ? (view.Min()[axis] - bounds.Min()[axis]) / hidden : 0;
        }
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    ScrollAxisTo(0, position.x);
    ScrollAxisTo(1, position.y);
}

void ScrollRect::ScrollAxisTo(int axis, float normalized) {
    if (!content) {
        return;
    }
    LayoutRebuilder::RebuildMarkedLayouts();
    const Rect view = ViewRect()->GetRect();
    const Rect bounds = ContentBounds();
    Vector2 position = content->AnchoredPosition();
    position[axis] += view.Min()[axis] - normalized * (bounds.Size()[axis] - view.Size()[axis]) - bounds.Min()[axis];
    content->SetAnchoredPosition(position);
    velocity[axis] = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) {
        return;
    }
    // A finger that comes down on a list still on the move means to stop it, not to tap what passes beneath.
    if (velocity.Magnitude() >= CatchSpeed) {
        eventData.eligibleForClick = false;
    }
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const std::optional<Vector2> point = RectTransformUtility::ScreenPointToLocalPoint(
        *ViewRect(), eventData.pressPosition, eventData.PressEventCamera());
    if (eventData.button == InputButton::Left && content && point) {
        _dragging = true;
        _dragStartPointer = *point;
        _dragStartContent = _lastPosition = content->AnchoredPosition();
        _recentSteps.clear();
    }
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const std::optional<Vector2> point =
        RectTransformUtility::ScreenPointToLocalPoint(*ViewRect(), eventData.position, eventData.PressEventCamera());
    if (eventData.button != InputButton::Left || !_dragging || !content || !point) {
        return;
    }
    Vector2 position = _dragStartContent + (*point - _dragStartPointer);
    const Vector2 overshoot = Overshoot(position);
    position -= overshoot;
    if (movementType == MovementType::Elastic) {
        const Vector2 view = ViewRect()->Size();
        position += {Rubber(overshoot.x, view.x), Rubber(overshoot.y, view.y)};
    }
    MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) {
        _dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!content) {
        return;
    }
    // Most wheels turn one way only, and that way must do for a sideways list too.
    const Vector2 wheel = eventData.scrollDelta;
    const Vector2 notches = vertical ? -wheel : Vector2{wheel.y - wheel.x, 0};
    const Vector2 position = content->AnchoredPosition() + notches * scrollSensitivity;
    StopMovement();
    MoveContent(position - Overshoot(position));
}

void ScrollRect::OnDisable() {
    _dragging = false;
    StopMovement();
}

void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    LayoutRebuilder::RebuildMarkedLayouts();
    const float deltaTime = Time::UnscaledDeltaTime();
    if (deltaTime > 0 && !_dragging) {
        Glide(deltaTime);
    } else if (deltaTime > 0) {
        MeasureDragSpeed(deltaTime);
    }

    _lastPosition = content->AnchoredPosition();
    const Rect bounds = ContentBounds();
    const Rect view = ViewRect()->GetRect();
    if (bounds != _lastContentBounds || view != _lastView) {
        _lastContentBounds = bounds;
        _lastView = view;
        onValueChanged.Raise(NormalizedPosition());
    }
}

/// In the view's space, and at least as large as the view. It is worked out from local values alone, so that it
/// holds while a popup above is scaled to nothing.
Rect ScrollRect::ContentBounds() const {
    const Ref<RectTransform> view = ViewRect();
    Vector2 min = content->GetRect().Min();
    Vector2 size = content->Size();
    for (Ref<Transform> node = content; node && node != view; node = node->Parent()) {
        min = min * node->LocalScale().XY() + node->LocalPosition().XY();
        size = size * node->LocalScale().XY();
    }
    const Vector2 missing = Vector2::Max(view->Size() - size, Vector2::Zero);
    min -= missing * content->Pivot();
    return Rect::MinMax(min, min + size + missing);
}

/// How far beyond its ends the content would be at that anchored position.
Vector2 ScrollRect::Overshoot(Vector2 position) const {
    Vector2 overshoot;
    if (movementType != MovementType::Unrestricted) {
        const Rect view = ViewRect()->GetRect();
        const Rect bounds = ContentBounds();
        const Vector2 shift = position - content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            overshoot[axis] = std::max(bounds.Min()[axis] + shift[axis] - view.Min()[axis], 0.f) +
                              std::min(bounds.Max()[axis] + shift[axis] - view.Max()[axis], 0.f);
        }
    }
    return overshoot;
}

void ScrollRect::MoveContent(Vector2 position) {
    const Vector2 current = content->AnchoredPosition();
    position = {horizontal ? position.x : current.x, vertical ? position.y : current.y};
    if (position != current) {
        content->SetAnchoredPosition(position);
    }
}

void ScrollRect::MeasureDragSpeed(float deltaTime) {
    _recentSteps.push_back({deltaTime, content->AnchoredPosition() - _lastPosition});
    float seconds = 0;
    for (const DragStep& step : _recentSteps) {
        seconds += step.seconds;
    }
    while (seconds - _recentSteps.front().seconds >= SpeedWindow) {
        seconds -= _recentSteps.front().seconds;
        _recentSteps.erase(_recentSteps.begin());
    }
    Vector2 distance;
    for (const DragStep& step : _recentSteps) {
        distance += step.distance;
    }
    velocity = inertia ? distance / seconds : Vector2::Zero;
}

void ScrollRect::Glide(float deltaTime) {
    Vector2 position = content->AnchoredPosition();
    const Vector2 overshoot = Overshoot(position);
    for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && std::abs(overshoot[axis]) > RestDistance) {
            position[axis] = Maths::SmoothDamp(position[axis], position[axis] - overshoot[axis], velocity[axis],
                                               elasticity, deltaTime);
        } else if (inertia && Scrolls(axis) && std::abs(velocity[axis]) >= RestSpeed) {
            velocity[axis] *= std::pow(decelerationRate, deltaTime);
            position[axis] += velocity[axis] * deltaTime;
        } else {
            velocity[axis] = 0;
        }
    }
    MoveContent(movementType == MovementType::Clamped ? position - Overshoot(position) : position);
}

} // namespace Velder
