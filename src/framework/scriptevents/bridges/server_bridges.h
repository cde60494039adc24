/*
 * Declares two bridges between script events and the backend, one for commands and their
 * responses, one for tracking. Both are used in the same order: built with their service, then
 * loaded to start taking actions from scripts, and disposed to stop.
 */
#pragma once

#include "framework/scriptevents/bridges/script_actions.h"
#include "framework/scriptevents/processor/script_events_bridge.h"

namespace Tessaro::ServerSync {
class Command;
class ICommandQueue;
} // namespace Tessaro::ServerSync
namespace Tessaro::ServerEvents {
class IEventTracker;
}

namespace Tessaro::ScriptEvents {

/// Sends the commands that scripts ask for, and feeds the backend's answers to commands into script events.
class ServerSyncBridge final : public Velder::Object, public IScriptEventsBridge {
public:
    explicit ServerSyncBridge(const Velder::Ref<ServerSync::ICommandQueue>& queue);

    void Load(const Velder::Ref<IScriptEventProcessor>& scriptProcessor,
              const Velder::Ref<Lifecycle::IEventProcessor>& processor) override;
    void Dispose() override;

private:
    void OnCommandAction(const ServerCommandAction& action);
    // Called by the queue, whereas OnCommandAction is called by the event processor.
    void OnCommandResponse(const Velder::Ref<ServerSync::Command>& command,
                           const Velder::Ref<Attributes::Attr>& response);

    // Weak, so the bridge does not keep the queue alive; take a Ref and check it before each use.
    Velder::Weak<ServerSync::ICommandQueue> _queue;
    // Empty until Load sets it.
    Velder::Weak<Lifecycle::IEventProcessor> _processor;
};

/// Tracks the system events that scripts ask for.
class ServerEventsBridge final : public Velder::Object, public IScriptEventsBridge {
public:
    explicit ServerEventsBridge(const Velder::Ref<ServerEvents::IEventTracker>& tracker);

    void Load(const Velder::Ref<IScriptEventProcessor>& scriptProcessor,
              const Velder::Ref<Lifecycle::IEventProcessor>& processor) override;
    void Dispose() override;

private:
    void OnTrackAction(const ServerTrackAction& action);

    // Checked on each action; without a tracker the action has no effect.
    Velder::Weak<ServerEvents::IEventTracker> _tracker;
    Velder::Weak<Lifecycle::IEventProcessor> _processor;
};

} // namespace Tessaro::ScriptEvents
