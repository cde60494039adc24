/*
 * Sends pointer events to entities that registered for them, wherever the pointer is, besides the
 * usual delivery to what lies under it. Receivers are stored by event kind, each with a mask of
 * layers that silence it. An event enters through OnPointerEvent, is matched with the object the
 * pointer is over, and goes out through SendPointerEvent to each receiver whose mask allows it.
 * For the mouse that object is the one Process noted last.
 */
#include "framework/ui/eventsystems/tq_standalone_input_module.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/execute_events.h"

namespace Tessaro::EventSystems {

using namespace Velder;

namespace {

// Maps the kind back to the handler interface that ExecuteEvents needs; a kind without a case is
// dropped silently.
void SendPointerEvent(EventTriggerType kind, const Ref<VelderEntity>& target, PointerEventData& data) {
    switch (kind) {
    case EventTriggerType::BeginDrag:
        ExecuteEvents::Execute(target, data, &IBeginDragHandler::OnBeginDrag);
        break;
    case EventTriggerType::Drag:
        ExecuteEvents::Execute(target, data, &IDragHandler::OnDrag);
        break;
    case EventTriggerType::EndDrag:
        ExecuteEvents::Execute(target, data, &IEndDragHandler::OnEndDrag);
        break;
    case EventTriggerType::Scroll:
        ExecuteEvents::Execute(target, data, &IScrollHandler::OnScroll);
        break;
    case EventTriggerType::PointerEnter:
        ExecuteEvents::Execute(target, data, &IPointerEnterHandler::OnPointerEnter);
        break;
    case EventTriggerType::PointerExit:
        ExecuteEvents::Execute(target, data, &IPointerExitHandler::OnPointerExit);
        break;
    case EventTriggerType::PointerDown:
        ExecuteEvents::Execute(target, data, &IPointerDownHandler::OnPointerDown);
        break;
    case EventTriggerType::PointerUp:
        ExecuteEvents::Execute(target, data, &IPointerUpHandler::OnPointerUp);
        break;
    case EventTriggerType::PointerClick:
        ExecuteEvents::Execute(target, data, &IPointerClickHandler::OnPointerClick);
        break;
    default:
        break;
    }
}

} // namespace

VELDER_REGISTER(TQStandaloneInputModule);

void TQStandaloneInputModule::RegisterEventReceiver(EventTriggerType eventTriggerType, const Ref<VelderEntity>& sender,
                                                    LayerMask ignoreDispatcherMask) {
    // The entry for a kind is made on its first use. An entity may register for several kinds, but
    // only once for each; a second try throws and leaves the first mask in place.
    Receivers& receivers = _registeredEvents[eventTriggerType];
    if (receivers.Contains(sender)) {
        throw ArgumentException("An item with the same key has already been added. Key: " + sender->Name());
    }
    receivers.Set(sender, ignoreDispatcherMask);
}

void TQStandaloneInputModule::UnRegisterEventReceiver(EventTriggerType eventTriggerType,
                                                      const Ref<VelderEntity>& sender) {
    // Removing from a kind that nobody registered for does nothing, and creates no entry.
    if (Receivers* receivers = _registeredEvents.Find(eventTriggerType)) {
        receivers->Remove(sender);
    }
}

// Walks from the object up to its root, so a panel on a masked layer also silences the receiver
// for every child within it. Without an object there is nothing to object, and the answer is true.
bool TQStandaloneInputModule::ValidateLastEventMask(const Ref<VelderEntity>& sender, LayerMask ignoreDispatcherMask) {
    for (Ref<Transform> each = sender ? sender->GetTransform() : nullptr; each; each = each->Parent()) {
        if (ignoreDispatcherMask.Contains(each->Entity()->Layer())) {
            return false;
        }
    }
    return true;
}

void TQStandaloneInputModule::Process() {
    VelderStandaloneInputModule::Process();
    // Noted after the base has run, so a mouse event that arrives during the base call is judged
    // by the object from the pass before.
    _currentOverGo = GetCurrentFocusedVelderEntity();
}

void TQStandaloneInputModule::OnPointerEvent(EventTriggerType kind, PointerEventData& eventData) {
    // Scrolling is the one kind that needs focus; the others go through regardless.
    if (kind == EventTriggerType::Scroll && !_hasFocus) {
        return;
    }
    ExecuteForcedPointerEvents(kind, eventData);
}

Ref<VelderEntity> TQStandaloneInputModule::OverFor(const PointerEventData& eventData) const {
    // A finger is judged by what it touches itself, since fingers never move the mouse.
    const bool isTouch = eventData.pointerId >= 0;
    return isTouch ? eventData.pointerCurrentRaycast.entity : _currentOverGo;
}

void TQStandaloneInputModule::ExecuteForcedPointerEvents(EventTriggerType kind, PointerEventData& eventData) {
    const Receivers* registered = _registeredEvents.Find(kind);
    if (!registered || registered->size() == 0) {
        return;
    }
    const bool isTouch = eventData.pointerId >= 0;
    const Ref<VelderEntity> over = OverFor(eventData);
    // A mouse over nothing reaches no receiver, while a finger over nothing goes on and reaches
    // them all, since the mask test below is skipped without an object.
    if (!isTouch && !over) {
        return;
    }
    // A receiver may unregister from inside its handler.
    const Receivers receivers = *registered;
    // Because the loop runs over the copy, a receiver that an earlier handler unregisters can
    // still get this one event.
    for (const auto& [receiver, mask] : receivers) {
        // Receivers that no longer exist are passed over here but stay registered until someone
        // removes them.
        if (!receiver || (over && !ValidateLastEventMask(over, mask))) {
            continue;
        }
        // A text field that this very press focused keeps its focus; otherwise the receiver becomes the selection.
        if (!eventData.eventSystem->CurrentSelected()) {
            eventData.SetSelectedObject(receiver);
        }
        SendPointerEvent(kind, receiver, eventData);
    }
}

// Lists what the current event system finds under the mouse, in the order of its hits: entities A
// and B give " - A - B". The text is empty without a current system or a hit.
std::string TQStandaloneInputModule::DebugShowObjectIsHit() const {
    std::string text;
    if (const Ref<EventSystem> system = EventSystem::Current()) {
        for (const RaycastResult& result : system->RaycastAll(GetInput().mousePosition)) {
            if (const Ref<VelderEntity> entity = result.entity) {
                text += " - " + entity->Name();
            }
        }
    }
    return text;
}

} // namespace Tessaro::EventSystems
