#pragma once

#include "engine/core/debug.h"
#include "engine/scene/transform.h"
#include "engine/ui/events/event_handlers.h"

/// Delivers events to the enabled components that implement a handler interface:
///
///     ExecuteEvents::Execute(entity, pointer, &IPointerClickHandler::OnPointerClick);
namespace Velder::ExecuteEvents {

template <class Handler>
bool CanHandleEvent(const Ref<VelderEntity>& target) {
    if (target) {
        for (Component* component : target->Components()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component)) {
                return true;
            }
        }
    }
    return false;
}

/// The entity or the nearest ancestor that has such a handler.
template <class Handler>
Ref<VelderEntity> GetEventHandler(const Ref<VelderEntity>& start) {
    for (Ref<Transform> node = start ? start->GetTransform() : nullptr; node; node = node->Parent()) {
        if (CanHandleEvent<Handler>(node->Entity())) {
            return node->Entity();
        }
    }
    return nullptr;
}

/// Says whether there was a handler. What one throws is logged.
template <class Handler, class Data>
bool Execute(const Ref<VelderEntity>& target, std::type_identity_t<Data>& data, void (Handler::*event)(Data&)) {
    if (!target) {
        return false;
    }
    std::vector<Ref<Handler>> handlers;
    for (Component* component : target->Components()) {
        if (auto* handler = dynamic_cast<Handler*>(component); handler && component->IsActiveAndEnabled()) {
            handlers.emplace_back(handler);
        }
    }
    for (const Ref<Handler>& handler : handlers) {
        if (handler) {
            Debug::Guard([&] { (handler.Get()->*event)(data); });
        }
    }
    return !handlers.empty();
}

/// Delivers to `GetEventHandler`, and returns that entity.
template <class Handler, class Data>
Ref<VelderEntity> ExecuteHierarchy(const Ref<VelderEntity>& start, std::type_identity_t<Data>& data,
                                   void (Handler::*event)(Data&)) {
    Ref<VelderEntity> target = GetEventHandler<Handler>(start);
    Execute(target, data, event);
    return target;
}

} // namespace Velder::ExecuteEvents
