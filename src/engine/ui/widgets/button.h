#pragma once

#include "engine/scene/bound_event.h"
#include "engine/ui/widgets/selectable.h"

namespace Velder {

/// Raises `onClick` when it is tapped, or submitted while selected.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(TypeBuilder<Button>& type);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    BoundEvent<> onClick;
};

} // namespace Velder
