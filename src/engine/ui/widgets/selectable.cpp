/*
 * Turns pointer and selection events into a press effect that is applied to the canvas state
 * instead of the widget's own transform. The pointer handlers pass through `SetPointerState`,
 * which records two flags, the time and how far the press had come. `Modify` has `PressAmount`
 * work out the squash and tint from these, so no update per frame is needed here.
 */
#include "engine/ui/widgets/selectable.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/graphic.h"

namespace Velder {

namespace {

constexpr float PressSeconds = 0.08f;

// The shift by `center * (1 - scale)` keeps the centre in place: at x = 100 and scale 0.9 it is
// 10, and 100 * 0.9 + 10 = 100.
Matrix4 ScaleAbout(Vector3 center, float scale) {
    return Matrix4::TRS(center * (1 - scale), Quaternion::Identity, Vector3::One * scale);
}

} // namespace

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable);
    type.Field("pressedScale", &Selectable::pressedScale);
    type.Field("pressedColor", &Selectable::pressedColor);
    type.Field("disabledColor", &Selectable::disabledColor);
    type.Field("greyWhenDisabled", &Selectable::greyWhenDisabled);
}
VELDER_REGISTER(Selectable);

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowInteraction(*Entity());
}

void Selectable::Select() {
    if (const Ref<EventSystem> system = EventSystem::Current()) {
        system->SetSelected(Entity());
    }
}

Ref<Graphic> Selectable::TargetGraphic() const {
    return GetComponentInChildren<Graphic>(true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (Accepts(eventData)) {
        SetPointerState(true, true);
    }
}

// Does not ask `Accepts`, so a widget that is disabled while held still lets go.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) {
        SetPointerState(false, _pointerInside);
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    SetPointerState(_pointerDown, true);
}

void Selectable::OnPointerExit(PointerEventData&) {
    SetPointerState(_pointerDown, false);
}

void Selectable::OnSelect(BaseEventData&) {
    _selected = true;
}

void Selectable::OnDeselect(BaseEventData&) {
    _selected = false;
}

void Selectable::Modify(CanvasState& state) const {
    if (!interactable) {
        state.tint = state.tint * disabledColor;
        state.grey = state.grey || greyWhenDisabled;
    }
    if (const float amount = PressAmount(); amount > 0) {
        state.tint = state.tint * Color::Lerp(Color::White, pressedColor, amount);
        const Matrix4 squash = ScaleAbout(GetRectTransform()->WorldCenter(), Maths::Lerp(1, pressedScale, amount));
        state.distortion = state.distortion ? *state.distortion * squash : squash;
    }
}

void Selectable::OnDisable() {
    _pointerDown = _pointerInside = _selected = false;
    _amountAtChange = 0;
    // Clears the selection only if it is this entity, so that another widget's selection stays.
    if (const Ref<EventSystem> system = EventSystem::Current(); system && system->CurrentSelected() == Entity()) {
        system->SetSelected(nullptr);
    }
}

bool Selectable::Accepts(const PointerEventData& eventData) const {
    return eventData.button == InputButton::Left && IsActiveAndEnabled() && IsInteractable();
}

void Selectable::SetPointerState(bool down, bool inside) {
    // Must come before the flags and time change, as it reads them. A release 0.04 seconds into a
    // press starts from 0.5 and eases back from there, without a jump.
    _amountAtChange = PressAmount();
    _changeTime = Time::UnscaledNow();
    _pointerDown = down;
    _pointerInside = inside;
}

float Selectable::PressAmount() const {
    return Maths::MoveTowards(_amountAtChange, IsPressed() ? 1 : 0, (Time::UnscaledNow() - _changeTime) / PressSeconds);
}

} // namespace Velder
