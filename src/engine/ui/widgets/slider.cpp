/*
 * Keeps a raw value and shows it through the fill and the handle. Pointer and key input end in
 * `SetValue`, which raises the event; every change of value goes on through `LoadValue` to
 * `ShowValue`. Rounding and clamping are applied on reading, in `Value`, so the stored number may
 * lie outside the range until the range is loaded.
 */
#include "engine/ui/widgets/slider.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform_utility.h"

namespace Velder {

namespace {

constexpr float KeyStepsPerRange = 10;

} // namespace

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Field("minValue", &Slider::_minValue);
    type.Field("maxValue", &Slider::_maxValue);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Property("value", &Slider::Value, &Slider::LoadValue);
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
    type.Field("direction", &Slider::direction);
    type.Field("onValueChanged", &Slider::onValueChanged);
}
VELDER_REGISTER(Slider);

float Slider::Value() const {
    return Maths::Clamp(wholeNumbers ? Maths::Round(_value) : _value, _minValue, _maxValue);
}

void Slider::SetValue(float value) {
    const float before = Value();
    SetValueWithoutNotify(value);
    // Compares the values as read, after rounding: with whole numbers, going from 2.1 to 2.4 reads
    // 2 both times and raises nothing.
    if (Value() != before) {
        onValueChanged.Raise(Value());
    }
}

void Slider::SetValueWithoutNotify(float value) {
    LoadValue(Maths::Clamp(value, _minValue, _maxValue));
}

// Data may give the value before the range, so it is not clamped yet.
void Slider::LoadValue(float value) {
    _value = value;
    // Before waking only the number is stored; `OnEnable` shows it later.
    if (HasWoken()) {
        ShowValue();
    }
}

float Slider::NormalizedValue() const {
    return Maths::InverseLerp(_minValue, _maxValue, Value());
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Maths::Lerp(_minValue, _maxValue, fraction));
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    // Clamps the stored value to the new range for good and raises no event, even if the value
    // changes.
    SetValueWithoutNotify(_value);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    SetValueWithoutNotify(_value);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // A press alone already moves the value to the point touched.
    OnDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    const Ref<RectTransform> moved = handleRect ? handleRect : fillRect;
    // Anchors are fractions of the parent, so the parent is the track to measure along.
    const Ref<RectTransform> track = moved ? moved->Parent().As<RectTransform>() : GetRectTransform();
    if (!track || !Accepts(eventData)) {
        return;
    }
    if (const std::optional<Vector2> point =
            RectTransformUtility::ScreenPointToLocalPoint(*track, eventData.position, eventData.PressEventCamera())) {
        const int axis = Axis();
        // On a track from -100 to 100, a point at 50 gives 0.75, or 0.25 when the direction is
        // reversed.
        const float along =
            Maths::InverseLerp(track->GetRect().Min()[axis], track->GetRect().Max()[axis], (*point)[axis]);
        SetNormalizedValue(IsReversed() ? 1 - along : along);
    }
}

void Slider::OnMove(AxisEventData& eventData) {
    if (const float move = eventData.moveVector[Axis()]; move != 0 && IsInteractable()) {
        const float step = wholeNumbers ? 1 : (_maxValue - _minValue) / KeyStepsPerRange;
        // `Sign` drops the strength of the move, so each event makes one step: 0.1 in a range from
        // 0 to 1.
        SetValue(Value() + step * Maths::Sign(IsReversed() ? -move : move));
    }
}

void Slider::OnEnable() {
    ShowValue();
}

void Slider::ShowValue() {
    const float share = NormalizedValue();
    if (fillRect) {
        const Ref<Image> image = fillRect->GetComponent<Image>();
        if (image && image->GetFillMethod() != Image::FillMethod::None) {
            image->SetFillAmount(share);
        } else {
            SpanAnchors(*fillRect, 0, share);
        }
    }
    if (handleRect) {
        SpanAnchors(*handleRect, share, share);
    }
}

void Slider::SpanAnchors(RectTransform& rect, float from, float to) const {
    Vector2 min = rect.AnchorMin();
    Vector2 max = rect.AnchorMax();
    // Reversing also swaps the ends, which keeps min below max: a fill from 0 to 0.3 spans 0.7 to
    // 1. The other axis keeps its anchors.
    min[Axis()] = IsReversed() ? 1 - to : from;
    max[Axis()] = IsReversed() ? 1 - from : to;
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
}

} // namespace Velder
