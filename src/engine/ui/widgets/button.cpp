/*
 * Turns an accepted click, or a submit while the button is active, enabled and interactable, into
 * onClick; a refused one does nothing.
 */
#include "engine/ui/widgets/button.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("onClick", &Button::onClick);
}
VELDER_REGISTER(Button);

void Button::OnPointerClick(PointerEventData& eventData) {
    if (Accepts(eventData)) {
        onClick.Raise();
    }
}

void Button::OnSubmit(BaseEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Raise();
    }
}

} // namespace Velder
