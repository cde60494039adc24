#pragma once

#include "engine/scene/bound_event.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

#include <vector>

namespace Velder {

/// Moves a content rectangle behind a viewport, by dragging and by the wheel. A `RectMask` does the clipping. A press
/// on content that is still gliding stops it and taps nothing.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    /// What happens at the ends: nothing, the content springs back, or it stops.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    static void Describe(TypeBuilder<ScrollRect>& type);

    /// `viewport`, or else its own rectangle.
    Ref<RectTransform> ViewRect() const;
    bool IsDragging() const { return _dragging; }
    void StopMovement() { velocity = {}; }

    /// 0 shows the left or bottom end of the content, and 1 the right or top end.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position) { ScrollAxisTo(0, position); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position) { ScrollAxisTo(1, position); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    /// Raised with the normalised position, late in each frame in which the content moved or a size changed.
    BoundEvent<Vector2> onValueChanged;
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// The seconds that springing back takes, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The share of the speed that is left after a second.
    float decelerationRate = 0.135f;
    /// Units for each notch of the wheel.
    float scrollSensitivity = 60;
    /// Units a second. While dragging, the content's speed over the last moments, so that a flick carries on at the
    /// speed the finger had when it left.
    Vector2 velocity;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    Rect ContentBounds() const;
    Vector2 Overshoot(Vector2 position) const;
    void MoveContent(Vector2 position);
    void ScrollAxisTo(int axis, float normalized);
    void Glide(float deltaTime);
    void MeasureDragSpeed(float deltaTime);

    /// How far the content went in one frame of a drag, and in what time.
    struct DragStep {
        float seconds;
        Vector2 distance;
    };

    bool _dragging = false;
    std::vector<DragStep> _recentSteps;
    Vector2 _dragStartPointer;
    Vector2 _dragStartContent;
    Vector2 _lastPosition;
    Rect _lastContentBounds;
    Rect _lastView;
};

} // namespace Velder
