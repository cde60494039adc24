#pragma once

#include "engine/scene/bound_event.h"
#include "engine/ui/widgets/selectable.h"

namespace Velder {

/// A value in a range, shown by a fill and a handle. One that is not interactable is a progress bar.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler, public IMoveHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Describe(TypeBuilder<Slider>& type);

    float Value() const;
    /// Clamps to the range, and raises `onValueChanged` when that is a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    BoundEvent<float> onValueChanged;
    /// Both move within their parents by their anchors; a fill that is a filled image gets the amount instead.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;

protected:
    void OnEnable() override;

private:
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool IsReversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    void LoadValue(float value);
    void ShowValue();
    void SpanAnchors(RectTransform& rect, float from, float to) const;

    float _value = 0;
    float _minValue = 0;
    float _maxValue = 1;
};

} // namespace Velder
