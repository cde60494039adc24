#pragma once

#include "engine/core/event.h"
#include "engine/scene/layers.h"
#include "engine/ui/events/event_system.h"
#include "framework/ui/eventsystems/pointer_event_sink.h"

namespace Tessaro::EventSystems {

/// What pointers do on the world, as events to subscribe to.
class IActionEventSystem {
public:
    using PointerAction = Velder::Event<Velder::PointerEventData&>;

    virtual ~IActionEventSystem() = default;

    PointerAction OnBeginDrag;
    PointerAction OnEndDrag;
    PointerAction OnDrag;
    /// Only for the pointer whose drag began first.
    PointerAction OnDragMain;
    PointerAction OnScroll;
    PointerAction OnPointerEnter;
    PointerAction OnPointerExit;
    PointerAction OnPointerDown;
    PointerAction OnPointerUp;
    /// Also at the end of a drag.
    PointerAction OnPointerClick;
};

using IPointerEventDispatcher = IActionEventSystem;

/// A second event system, beside the UI's, for the world. Every pointer that is not over a preempting object hits its
/// own entity, which carries an `ActionStandaloneInputModule`. Disabling it ignores the world.
class ActionEventSystem : public Velder::EventSystem, public IActionEventSystem, public PointerEventSink {
public:
    static void Describe(Velder::TypeBuilder<ActionEventSystem>& type);

    using IActionEventSystem::OnBeginDrag, IActionEventSystem::OnEndDrag, IActionEventSystem::OnDrag,
        IActionEventSystem::OnScroll, IActionEventSystem::OnPointerEnter, IActionEventSystem::OnPointerExit,
        IActionEventSystem::OnPointerDown, IActionEventSystem::OnPointerUp, IActionEventSystem::OnPointerClick;

    /// The raycaster that its own hits name.
    Velder::Ref<Velder::BaseRaycaster> Raycaster();
    /// Whether the pointer is over an object that is on a preempting layer, or under one that is.
    bool PreemptRaycast(const Velder::PointerEventData& eventData) const;
    void RaycastCamera(const Velder::PointerEventData& eventData, std::vector<Velder::RaycastResult>& raycastResults);

protected:
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override { _hasFocus = focused; }

private:
    void OnPointerEvent(Velder::EventTriggerType kind, Velder::PointerEventData& eventData) override;

    Velder::Weak<Velder::EventSystem> _preempt;
    Velder::LayerMask _preemptMask;
    /// The dragging pointers, in the order in which they began.
    std::vector<int> _pointerIds;
    bool _hasFocus = true;
    Velder::Weak<Velder::BaseRaycaster> _raycaster;
};

} // namespace Tessaro::EventSystems
