/*
 * Turns the callbacks of the application's event service into typed events, and gives those events
 * their script names and arguments. The constructor subscribes the handlers, Load stores the event
 * processor and registers the serializers, and Dispose takes the handlers off again. In between, a
 * handler wraps what it was given in an event struct, and Process hands that to the event
 * processor. The service and the processor are held weakly, so each later use first takes a Ref
 * and does nothing when it is empty.
 */
#include "framework/scriptevents/bridges/app_events_bridge.h"

#include "framework/data/attributes/attr.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/scriptevents/bridges/script_events.h"
#include "framework/scriptevents/processor/script_event_converter.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ScriptEvents {
namespace {

/// Names one kind of application event and writes its arguments.
template <class T, Ref<Attr> (*Write)(const T&)>
class AppEventSerializer final : public BaseScriptEventSerializer<T> {
public:
    explicit AppEventSerializer(std::string name) : BaseScriptEventSerializer<T>(std::move(name)) {}

protected:
    // Write is a template argument, so each alias below fixes its writer at compile time and this
    // class needs no field for it.
    Ref<Attr> SerializeEvent(const Held<T>& ev) override { return Write(ev); }
};

// Fits any event with an int Priority. The argument is the bare number, not a dictionary: priority
// 10 is written as the integer 10.
template <class T>
Ref<Attr> WritePriority(const T& ev) {
    return Make<AttrInt>(ev.Priority);
}

// An event without data still yields a node, an AttrEmpty, rather than a null reference.
template <class T>
Ref<Attr> WriteNothing(const T&) {
    return Make<AttrEmpty>();
}

Ref<Attr> WriteLevel(const AppLevelWasLoadedEvent& ev) {
    return Make<AttrInt>(ev.Level);
}

// Gives a dictionary with the keys uri, scheme and params. A source without parameters still has
// params, as an empty dictionary.
Ref<Attr> WriteSource(const AppOpenedFromSourceEvent& ev) {
    const auto params = Make<AttrDic>();
    for (const auto& [key, value] : ev.Source.Parameters()) {
        params->SetValue(key, value);
    }
    return AttrDic::Of({{"uri", ev.Source.ToString()}, {"scheme", ev.Source.Scheme()}, {"params", params}});
}

} // namespace

using AppWillGoBackgroundEventSerializer =
    AppEventSerializer<AppWillGoBackgroundEvent, &WritePriority<AppWillGoBackgroundEvent>>;
using AppGameWasLoadedEventSerializer =
    AppEventSerializer<AppGameWasLoadedEvent, &WritePriority<AppGameWasLoadedEvent>>;
using AppGameWillRestartEventSerializer =
    AppEventSerializer<AppGameWillRestartEvent, &WritePriority<AppGameWillRestartEvent>>;
using AppLevelWasLoadedEventSerializer = AppEventSerializer<AppLevelWasLoadedEvent, &WriteLevel>;
using AppOpenedFromSourceEventSerializer = AppEventSerializer<AppOpenedFromSourceEvent, &WriteSource>;
using AppWasOnBackgroundEventSerializer =
    AppEventSerializer<AppWasOnBackgroundEvent, &WriteNothing<AppWasOnBackgroundEvent>>;
using AppWasCoveredEventSerializer = AppEventSerializer<AppWasCoveredEvent, &WriteNothing<AppWasCoveredEvent>>;
using AppReceivedMemoryWarningEventSerializer =
    AppEventSerializer<AppReceivedMemoryWarningEvent, &WriteNothing<AppReceivedMemoryWarningEvent>>;
using AppQuitEventSerializer = AppEventSerializer<AppQuitEvent, &WriteNothing<AppQuitEvent>>;

// Each Add here has its Remove in Dispose, with the same object and method, so a new subscription
// has to be entered in both places. The service is used at once and must not be null.
AppEventsBridge::AppEventsBridge(const Ref<AppEvents::IAppEvents>& appEvents) : _appEvents(appEvents) {
    appEvents->WillGoBackground().Add(Callback<int>{this, &AppEventsBridge::OnWillGoBackground});
    appEvents->GameWasLoaded().Add(Callback<int>{this, &AppEventsBridge::OnGameWasLoaded});
    appEvents->GameWillRestart().Add(Callback<int>{this, &AppEventsBridge::OnGameWillRestart});
    // This phase takes coroutine handlers, which is why the callback type differs and
    // OnAfterGameWasLoaded returns a Routine.
    appEvents->AfterGameWasLoaded().Add(
        Utils::PriorityCoroutineAction::DefaultHandler{this, &AppEventsBridge::OnAfterGameWasLoaded});
    // This list takes a number ahead of a callback without arguments; the matching Remove names
    // the callback alone.
    appEvents->WasOnBackground().Add(0, Callback<>{this, &AppEventsBridge::OnWasOnBackground});
    appEvents->WasCovered().Add({this, &AppEventsBridge::OnWasCovered});
    appEvents->OpenedFromSource().Add({this, &AppEventsBridge::OnOpenedFromSource});
    appEvents->ApplicationQuit().Add({this, &AppEventsBridge::OnApplicationQuit});
    appEvents->ReceivedMemoryWarning().Add({this, &AppEventsBridge::OnReceivedMemoryWarning});
}

// Each line ties an event type, through its alias, to the name that scripts know it by. Changing a
// string here changes what scripts have to listen for.
void AppEventsBridge::Load(const Ref<IScriptEventProcessor>& scriptProcessor,
                           const Ref<Lifecycle::IEventProcessor>& processor) {
    _processor = processor;
    scriptProcessor->RegisterSerializer(Make<AppWillGoBackgroundEventSerializer>("event.app.will_go_background"));
    scriptProcessor->RegisterSerializer(Make<AppGameWasLoadedEventSerializer>("event.app.game_was_loaded"));
    scriptProcessor->RegisterSerializer(Make<AppGameWillRestartEventSerializer>("event.app.game_will_restart"));
    scriptProcessor->RegisterSerializer(Make<AppLevelWasLoadedEventSerializer>("event.app.level_was_loaded"));
    scriptProcessor->RegisterSerializer(Make<AppOpenedFromSourceEventSerializer>("event.app.opened_from_source"));
    scriptProcessor->RegisterSerializer(Make<AppWasOnBackgroundEventSerializer>("event.app.was_on_background"));
    scriptProcessor->RegisterSerializer(Make<AppWasCoveredEventSerializer>("event.app.was_covered"));
    scriptProcessor->RegisterSerializer(Make<AppReceivedMemoryWarningEventSerializer>("event.app.memory_warning"));
    scriptProcessor->RegisterSerializer(Make<AppQuitEventSerializer>("event.app.quit"));
}

// The callbacks are built anew for removal, so they must name the same object and method as in the
// constructor. If the service is already gone, there is nothing left to unsubscribe from.
void AppEventsBridge::Dispose() {
    const Ref<AppEvents::IAppEvents> appEvents = _appEvents;
    if (!appEvents) {
        return;
    }
    appEvents->WillGoBackground().Remove(Callback<int>{this, &AppEventsBridge::OnWillGoBackground});
    appEvents->GameWasLoaded().Remove(Callback<int>{this, &AppEventsBridge::OnGameWasLoaded});
    appEvents->GameWillRestart().Remove(Callback<int>{this, &AppEventsBridge::OnGameWillRestart});
    appEvents->AfterGameWasLoaded().Remove(
        Utils::PriorityCoroutineAction::DefaultHandler{this, &AppEventsBridge::OnAfterGameWasLoaded});
    appEvents->WasOnBackground().Remove(Callback<>{this, &AppEventsBridge::OnWasOnBackground});
    appEvents->WasCovered().Remove({this, &AppEventsBridge::OnWasCovered});
    appEvents->OpenedFromSource().Remove({this, &AppEventsBridge::OnOpenedFromSource});
    appEvents->ApplicationQuit().Remove({this, &AppEventsBridge::OnApplicationQuit});
    appEvents->ReceivedMemoryWarning().Remove({this, &AppEventsBridge::OnReceivedMemoryWarning});
}

// Every handler below ends here. The event is moved into an Any, which keeps its concrete type T
// for the processor. Without a processor the event is dropped, not queued, so a phase that ran
// before Load is not made up for later.
template <class T>
void AppEventsBridge::Process(T ev) {
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->Process(Any(std::move(ev)));
    }
}

// For example, a call with 5 makes AppWillGoBackgroundEvent{5}, which its serializer writes as
// "event.app.will_go_background" with the integer 5.
void AppEventsBridge::OnWillGoBackground(int priority) {
    Process(AppWillGoBackgroundEvent{priority});
}

void AppEventsBridge::OnGameWasLoaded(int priority) {
    Process(AppGameWasLoadedEvent{priority});
}

void AppEventsBridge::OnGameWillRestart(int priority) {
    Process(AppGameWillRestartEvent{priority});
}

Routine AppEventsBridge::OnAfterGameWasLoaded(int priority) {
    Process(AppAfterGameWasLoadedEvent{priority});
    // Makes the function a coroutine, as the handler type asks. Nothing is awaited, so the bridge
    // adds no wait of its own to the phase.
    co_return;
}

void AppEventsBridge::OnWasOnBackground() {
    Process(AppWasOnBackgroundEvent{});
}

void AppEventsBridge::OnWasCovered() {
    Process(AppWasCoveredEvent{});
}

void AppEventsBridge::OnOpenedFromSource(const AppEvents::AppSource& source) {
    // The event holds its source by value, so it does not depend on the caller's reference after
    // this call.
    Process(AppOpenedFromSourceEvent{source});
}

void AppEventsBridge::OnApplicationQuit() {
    Process(AppQuitEvent{});
}

void AppEventsBridge::OnReceivedMemoryWarning() {
    Process(AppReceivedMemoryWarningEvent{});
}

} // namespace Tessaro::ScriptEvents
