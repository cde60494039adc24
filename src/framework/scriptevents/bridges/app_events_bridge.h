#pragma once

#include "engine/scene/routine.h"
#include "framework/scriptevents/processor/script_events_bridge.h"

namespace Tessaro::AppEvents {
class AppSource;
class IAppEvents;
} // namespace Tessaro::AppEvents

namespace Tessaro::ScriptEvents {

/// Feeds the application's life cycle into script events: one event per occupied priority of a phase, each with
/// that priority. It listens from its creation on, but passes nothing on before it is loaded.
class AppEventsBridge final : public Velder::Object, public IScriptEventsBridge {
public:
    explicit AppEventsBridge(const Velder::Ref<AppEvents::IAppEvents>& appEvents);

    void Load(const Velder::Ref<IScriptEventProcessor>& scriptProcessor,
              const Velder::Ref<Lifecycle::IEventProcessor>& processor) override;
    void Dispose() override;

private:
    void OnWillGoBackground(int priority);
    void OnGameWasLoaded(int priority);
    void OnGameWillRestart(int priority);
    Velder::Routine OnAfterGameWasLoaded(int priority);
    void OnWasOnBackground();
    void OnWasCovered();
    void OnOpenedFromSource(const AppEvents::AppSource& source);
    void OnApplicationQuit();
    void OnReceivedMemoryWarning();
    template <class T>
    void Process(T ev);

    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Weak<Lifecycle::IEventProcessor> _processor;
};

} // namespace Tessaro::ScriptEvents
