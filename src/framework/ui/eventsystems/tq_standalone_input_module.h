#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/layers.h"
#include "framework/ui/eventsystems/pointer_event_sink.h"
#include "framework/ui/eventsystems/velder_standalone_input_module.h"

namespace Tessaro::EventSystems {

/// The UI's input module. Components register with it for a kind of pointer event and then hear of every such event,
/// wherever it lands, unless the pointer is over something on the layers that they ignore.
class TQStandaloneInputModule : public VelderStandaloneInputModule, public PointerEventSink {
public:
    using Receivers = Velder::OrderedMap<Velder::Ref<Velder::VelderEntity>, Velder::LayerMask>;

    /// Throws when the sender is registered for that kind already.
    void RegisterEventReceiver(Velder::EventTriggerType eventTriggerType,
                               const Velder::Ref<Velder::VelderEntity>& sender, Velder::LayerMask ignoreDispatcherMask);
    void UnRegisterEventReceiver(Velder::EventTriggerType eventTriggerType,
                                 const Velder::Ref<Velder::VelderEntity>& sender);
    /// None for a kind that nobody ever registered for.
    const Receivers* GetRegisteredEventHandler(Velder::EventTriggerType eventTriggerType) const {
        return _registeredEvents.Find(eventTriggerType);
    }
    /// False when the sender or one of its ancestors is on a layer of the mask.
    static bool ValidateLastEventMask(const Velder::Ref<Velder::VelderEntity>& sender,
                                      Velder::LayerMask ignoreDispatcherMask);

    void Process() override;
    /// The names of what lies under the mouse, for a developer.
    std::string DebugShowObjectIsHit() const;

protected:
    void OnApplicationFocus(bool focused) override { _hasFocus = focused; }

private:
    void OnPointerEvent(Velder::EventTriggerType kind, Velder::PointerEventData& eventData) override;
    void ExecuteForcedPointerEvents(Velder::EventTriggerType kind, Velder::PointerEventData& eventData);
    /// What the pointer of the event is over, as far as the ignore masks go.
    Velder::Ref<Velder::VelderEntity> OverFor(const Velder::PointerEventData& eventData) const;

    Velder::OrderedMap<Velder::EventTriggerType, Receivers> _registeredEvents;
    Velder::Weak<Velder::VelderEntity> _currentOverGo;
    bool _hasFocus = true;
};

} // namespace Tessaro::EventSystems
