#include "framework/ui/eventsystems/action_event_system.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/eventsystems/raycasters.h"

#include <algorithm>

namespace Tessaro::EventSystems {

using namespace Velder;

void ActionEventSystem::Describe(TypeBuilder<ActionEventSystem>& type) {
    type.Field("_preempt", &ActionEventSystem::_preempt);
    type.Field("_preemptMask", &ActionEventSystem::_preemptMask);
}
VELDER_REGISTER(ActionEventSystem);

void ActionEventSystem::Update() {
    // Takes a turn as the current system, and gives the turn back to the UI's.
    const Ref<EventSystem> previous = Current();
    SetCurrent(this);
    EventSystem::Update();
    SetCurrent(previous);
}

void ActionEventSystem::OnDisable() {
    EventSystem::OnDisable();
    // No drag outlives the switch-off, or the next one would never count as the main one.
    _pointerIds.clear();
}

Ref<BaseRaycaster> ActionEventSystem::Raycaster() {
    if (!_raycaster) {
        const Ref<BaseRaycaster> own = GetComponent<BaseRaycaster>();
        _raycaster = own ? own : Entity()->AddComponent<EmptyRaycaster>().As<BaseRaycaster>();
    }
    return _raycaster;
}

bool ActionEventSystem::PreemptRaycast(const PointerEventData& eventData) const {
    const auto preempts = [&](const RaycastResult& result) {
        for (Ref<VelderEntity> each = result.entity; each;) {
            if (_preemptMask.Contains(each->Layer())) {
                return true;
            }
            const Ref<Transform> parent = each->GetTransform()->Parent();
            each = parent ? parent->Entity() : nullptr;
        }
        return false;
    };
    // Asked in every frame, also of a pointer that is not down: a UI in front answers it before the world behind is
    // cast at all.
    const Ref<EventSystem> preempt = _preempt;
    return (preempt ? *preempt : static_cast<const EventSystem&>(*this)).AnyRaycast(eventData, preempts);
}

void ActionEventSystem::RaycastCamera(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) {
    if (PreemptRaycast(eventData)) {
        return;
    }
    raycastResults.push_back({.entity = Entity(),
                              .raycaster = Raycaster(),
                              .distance = 0,
                              .index = static_cast<int>(raycastResults.size())});
}

void ActionEventSystem::OnPointerEvent(EventTriggerType kind, PointerEventData& eventData) {
    switch (kind) {
    case EventTriggerType::BeginDrag:
        _pointerIds.push_back(eventData.pointerId);
        OnBeginDrag.Raise(eventData);
        break;
    case EventTriggerType::EndDrag:
        if (const auto found = std::ranges::find(_pointerIds, eventData.pointerId); found != _pointerIds.end()) {
            _pointerIds.erase(found);
        }
        OnEndDrag.Raise(eventData);
        break;
    case EventTriggerType::Drag:
        // The finger that began to drag first moves the map; the others may pinch.
        if (!_pointerIds.empty() && _pointerIds.front() == eventData.pointerId) {
            OnDragMain.Raise(eventData);
        }
        OnDrag.Raise(eventData);
        break;
    case EventTriggerType::Scroll:
        if (_hasFocus) {
            OnScroll.Raise(eventData);
        }
        break;
    case EventTriggerType::PointerEnter:
        OnPointerEnter.Raise(eventData);
        break;
    case EventTriggerType::PointerExit:
        OnPointerExit.Raise(eventData);
        break;
    case EventTriggerType::PointerDown:
        OnPointerDown.Raise(eventData);
        break;
    case EventTriggerType::PointerUp:
        OnPointerUp.Raise(eventData);
        break;
    case EventTriggerType::PointerClick:
        OnPointerClick.Raise(eventData);
        break;
    default:
        break;
    }
}

} // namespace Tessaro::EventSystems
