/*
 * Reports what view controllers do as typed events and writes those events out for scripts. The
 * constructor listens to the static AwakeEvent that all controllers share; each controller that
 * awakes then gets two handlers on its own events, for state changes and for instantiated objects.
 * The handlers pass an event on only while there is an event processor, and the serializers
 * registered in Load name a controller by its id instead of handing out the object.
 */
#include "framework/scriptevents/bridges/gui_control_bridge.h"

#include "engine/scene/velder_entity.h"
#include "framework/data/attributes/attr.h"
#include "framework/scriptevents/bridges/script_events.h"
#include "framework/scriptevents/processor/script_event_converter.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::GUIControl::UIViewController;

namespace Tessaro::ScriptEvents {
namespace {

// These texts are what scripts receive, so they stay the same if an enumerator is renamed. The
// switch has no default, which lets a compiler warn about a state that has no text yet.
std::string StateName(UIViewController::ViewState state) {
    switch (state) {
    case UIViewController::ViewState::Initial:
        return "Initial";
    case UIViewController::ViewState::Shown:
        return "Shown";
    case UIViewController::ViewState::Hidden:
        return "Hidden";
    case UIViewController::ViewState::Appearing:
        return "Appearing";
    case UIViewController::ViewState::Disappearing:
        return "Disappearing";
    case UIViewController::ViewState::Destroying:
        return "Destroying";
    case UIViewController::ViewState::Destroyed:
        return "Destroyed";
    }
    // Reached by a value that no case names; the state is then written as an empty text.
    return "";
}

} // namespace

// The argument is the id itself, as a plain string. The event must carry a controller, since it is
// dereferenced here and in the two serializers below.
class UIViewControllerAwakeEventSerializer final : public BaseScriptEventSerializer<UIViewControllerAwakeEvent> {
public:
    UIViewControllerAwakeEventSerializer() : BaseScriptEventSerializer("event.gui.controller_awake") {}

protected:
    Ref<Attr> SerializeEvent(const UIViewControllerAwakeEvent& ev) override {
        return Make<AttrString>(UIViewControllerScriptEventsExtension::GetScriptEventId(*ev.Controller));
    }
};

// Gives a dictionary: a controller with the id "ShopScreen" that begins to appear is written as
// controller "ShopScreen" and state "Appearing".
class UIViewControllerStateChangeEventSerializer final
    : public BaseScriptEventSerializer<UIViewControllerStateChangeEvent> {
public:
    UIViewControllerStateChangeEventSerializer() : BaseScriptEventSerializer("event.gui.controller_state_change") {}

protected:
    Ref<Attr> SerializeEvent(const UIViewControllerStateChangeEvent& ev) override {
        return AttrDic::Of({{"controller", UIViewControllerScriptEventsExtension::GetScriptEventId(*ev.Controller)},
                            {"state", StateName(ev.State)}});
    }
};

class UIViewControllerInstantiateEventSerializer final
    : public BaseScriptEventSerializer<UIViewControllerInstantiateEvent> {
public:
    UIViewControllerInstantiateEventSerializer() : BaseScriptEventSerializer("event.gui.controller_instantiate") {}

protected:
    Ref<Attr> SerializeEvent(const UIViewControllerInstantiateEvent& ev) override {
        // The object may be absent; its name is then empty, so the "object" key is there either
        // way.
        return AttrDic::Of({{"controller", UIViewControllerScriptEventsExtension::GetScriptEventId(*ev.Controller)},
                            {"object", ev.Object ? ev.Object->Name() : std::string()}});
    }
};

// The id comes from the type, so two controllers of the same class share it and scripts cannot
// tell them apart by it.
std::string UIViewControllerScriptEventsExtension::GetScriptEventId(const UIViewController& controller) {
    // The type's qualified name is written with dots, as the events name it.
    return controller.GetType().FullName();
}

// Listening starts before Load. A controller that awakes in between is not announced, but it gets
// its handlers, so its later changes are reported once Load has run.
GUIControlBridge::GUIControlBridge() {
    UIViewController::AwakeEvent.Add({this, &GUIControlBridge::OnControllerAwake});
}

void GUIControlBridge::Load(const Ref<IScriptEventProcessor>& scriptProcessor,
                            const Ref<Lifecycle::IEventProcessor>& processor) {
    _processor = processor;
    scriptProcessor->RegisterSerializer(Make<UIViewControllerAwakeEventSerializer>());
    scriptProcessor->RegisterSerializer(Make<UIViewControllerStateChangeEventSerializer>());
    scriptProcessor->RegisterSerializer(Make<UIViewControllerInstantiateEventSerializer>());
}

void GUIControlBridge::Dispose() {
    UIViewController::AwakeEvent.Remove({this, &GUIControlBridge::OnControllerAwake});
}

void GUIControlBridge::OnControllerAwake(const Ref<UIViewController>& controller) {
    // The handlers go on before the awake event is sent, so whatever the controller raises while
    // that event is processed already reaches the bridge.
    controller->ViewEvent.Add({this, &GUIControlBridge::OnViewEvent});
    controller->InstantiateEvent.Add({this, &GUIControlBridge::OnInstantiate});
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->Process(Any(UIViewControllerAwakeEvent{controller}));
    }
}

// The controller comes with each call, so one handler serves all controllers. The event keeps the
// state as it was reported, even if the controller has moved on by the time it is written.
void GUIControlBridge::OnViewEvent(const Ref<UIViewController>& controller, UIViewController::ViewState state) {
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->Process(Any(UIViewControllerStateChangeEvent{controller, state}));
    }
}

void GUIControlBridge::OnInstantiate(const Ref<UIViewController>& controller, const Ref<VelderEntity>& object) {
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->Process(Any(UIViewControllerInstantiateEvent{controller, object}));
    }
}

} // namespace Tessaro::ScriptEvents
