/*
 * Joins scripts and the backend in both directions. A parsed script action reaches a bridge's
 * handler through the event processor and becomes a queued command or a tracked event; the queue's
 * responses go the other way and are written out for scripts. Each Load registers a handler for an
 * action type together with the parser that makes that type, and one is of no use without the
 * other. An action or response whose target is gone is dropped.
 */
#include "framework/scriptevents/bridges/server_bridges.h"

#include "framework/backend/sync/commands/command.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/data/attributes/attr.h"
#include "framework/scriptevents/bridges/script_events.h"
#include "framework/scriptevents/processor/script_event_converter.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ScriptEvents {

// Reads a dictionary: name "buy" with args {id: 7} gives an action named "buy" with its own copy
// of {id: 7}.
class ServerCommandActionParser final : public BaseScriptEventParser<ServerCommandAction> {
public:
    ServerCommandActionParser() : BaseScriptEventParser("action.server.command") {}

protected:
    ServerCommandAction ParseEvent(const Ref<Attr>& arguments) override {
        const Ref<AttrDic> dic = arguments->AsDic();
        // The copy keeps later changes to the script's tree from reaching a command that is
        // already queued.
        return {dic->GetValue("name")->ToString(), Attr::Copy(dic->Get("args"))};
    }
};

// Unlike a command, whose args may be any node, a tracked event needs a dictionary there.
class ServerTrackActionParser final : public BaseScriptEventParser<ServerTrackAction> {
public:
    ServerTrackActionParser() : BaseScriptEventParser("action.server.track") {}

protected:
    ServerTrackAction ParseEvent(const Ref<Attr>& arguments) override {
        const Ref<AttrDic> dic = arguments->AsDic();
        return {dic->GetValue("name")->ToString(), Attr::Copy(dic->Get("args"))->AsDic()};
    }
};

// Writes a key only for a part that exists. A response without a command gives "response" alone,
// and with neither part the result is an empty dictionary, not null.
class ServerCommandResponseEventSerializer final : public BaseScriptEventSerializer<ServerCommandResponseEvent> {
public:
    ServerCommandResponseEventSerializer() : BaseScriptEventSerializer("event.server.command_response") {}

protected:
    Ref<Attr> SerializeEvent(const ServerCommandResponseEvent& ev) override {
        const auto data = Make<AttrDic>();
        if (ev.Command) {
            data->SetValue("name", ev.Command->Name);
            if (ev.Command->Arguments) {
                data->Set("args", Attr::Copy(ev.Command->Arguments));
            }
        }
        if (ev.Response) {
            data->Set("response", Attr::Copy(ev.Response));
        }
        return data;
    }
};

// Responses that arrive before Load are dropped, because there is no processor to take them yet.
ServerSyncBridge::ServerSyncBridge(const Ref<ServerSync::ICommandQueue>& queue) : _queue(queue) {
    queue->CommandResponse.Add({this, &ServerSyncBridge::OnCommandResponse});
}

void ServerSyncBridge::Load(const Ref<IScriptEventProcessor>& scriptProcessor,
                            const Ref<Lifecycle::IEventProcessor>& processor) {
    _processor = processor;
    // The action's type links the two registrations: the parser turns "action.server.command" into
    // a ServerCommandAction, and the processor brings that type to this handler.
    processor->RegisterHandler<ServerCommandAction>({this, &ServerSyncBridge::OnCommandAction});
    scriptProcessor->RegisterParser(Make<ServerCommandActionParser>());
    scriptProcessor->RegisterSerializer(Make<ServerCommandResponseEventSerializer>());
}

// The two halves are checked separately, since either the processor or the queue may be gone
// first, and the processor is also empty if Load never ran.
void ServerSyncBridge::Dispose() {
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->UnregisterHandler<ServerCommandAction>(
            Callback<const ServerCommandAction&>{this, &ServerSyncBridge::OnCommandAction});
    }
    if (const Ref<ServerSync::ICommandQueue> queue = _queue) {
        queue->CommandResponse.Remove({this, &ServerSyncBridge::OnCommandResponse});
    }
}

void ServerSyncBridge::OnCommandAction(const ServerCommandAction& action) {
    if (const Ref<ServerSync::ICommandQueue> queue = _queue) {
        queue->Add(Make<ServerSync::Command>(action.Name, action.Arguments, false, true));
    }
}

// Passes on every response that the queue reports, not only those to commands from scripts;
// nothing here compares the command with earlier actions.
void ServerSyncBridge::OnCommandResponse(const Ref<ServerSync::Command>& command, const Ref<Attr>& response) {
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->Process(Any(ServerCommandResponseEvent{command, response}));
    }
}

// Nothing is subscribed here, as the tracker only receives, so Dispose has just the action handler
// to take off.
ServerEventsBridge::ServerEventsBridge(const Ref<ServerEvents::IEventTracker>& tracker) : _tracker(tracker) {}

void ServerEventsBridge::Load(const Ref<IScriptEventProcessor>& scriptProcessor,
                              const Ref<Lifecycle::IEventProcessor>& processor) {
    _processor = processor;
    processor->RegisterHandler<ServerTrackAction>({this, &ServerEventsBridge::OnTrackAction});
    scriptProcessor->RegisterParser(Make<ServerTrackActionParser>());
}

void ServerEventsBridge::Dispose() {
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->UnregisterHandler<ServerTrackAction>(
            Callback<const ServerTrackAction&>{this, &ServerEventsBridge::OnTrackAction});
    }
}

void ServerEventsBridge::OnTrackAction(const ServerTrackAction& action) {
    if (const Ref<ServerEvents::IEventTracker> tracker = _tracker) {
        tracker->TrackSystemEvent(action.Name, action.Arguments);
    }
}

} // namespace Tessaro::ScriptEvents
