/*
 * Funnels separate pointer interfaces into a single virtual call. Each handler adds the kind that
 * its interface stood for and forwards the same event data by reference, so changes made by the
 * receiver reach the sender. No state is kept and nothing is filtered here; a derived class
 * decides by the kind.
 */
#pragma once

#include "engine/ui/events/event_handlers.h"

namespace Tessaro::EventSystems {

/// Takes the nine kinds of pointer event in one method, for a component that only passes them on.
class PointerEventSink : public Velder::IBeginDragHandler,
                         public Velder::IDragHandler,
                         public Velder::IEndDragHandler,
                         public Velder::IScrollHandler,
                         public Velder::IPointerEnterHandler,
                         public Velder::IPointerExitHandler,
                         public Velder::IPointerDownHandler,
                         public Velder::IPointerUpHandler,
                         public Velder::IPointerClickHandler {
private:
    using Kind = Velder::EventTriggerType;

    // The one method a derived class has to write. It may override it although it is private, as
    // ActionEventSystem does with a switch over the kind.
    virtual void OnPointerEvent(Velder::EventTriggerType kind, Velder::PointerEventData& eventData) = 0;

    // These are final, so a derived class cannot take one kind aside and every event is sure to
    // pass through OnPointerEvent.
    void OnBeginDrag(Velder::PointerEventData& data) final { OnPointerEvent(Kind::BeginDrag, data); }
    void OnDrag(Velder::PointerEventData& data) final { OnPointerEvent(Kind::Drag, data); }
    void OnEndDrag(Velder::PointerEventData& data) final { OnPointerEvent(Kind::EndDrag, data); }
    void OnScroll(Velder::PointerEventData& data) final { OnPointerEvent(Kind::Scroll, data); }
    void OnPointerEnter(Velder::PointerEventData& data) final { OnPointerEvent(Kind::PointerEnter, data); }
    void OnPointerExit(Velder::PointerEventData& data) final { OnPointerEvent(Kind::PointerExit, data); }
    void OnPointerDown(Velder::PointerEventData& data) final { OnPointerEvent(Kind::PointerDown, data); }
    void OnPointerUp(Velder::PointerEventData& data) final { OnPointerEvent(Kind::PointerUp, data); }
    void OnPointerClick(Velder::PointerEventData& data) final { OnPointerEvent(Kind::PointerClick, data); }
};

} // namespace Tessaro::EventSystems
