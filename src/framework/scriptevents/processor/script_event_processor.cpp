/*
 * Routes named events through a typed stage and then a named one. `Process` parses a name into an
 * event object and gives it to the typed stage, whose handler for `Any` turns it back into a name
 * and arguments for the named stage. Events that bridges raise directly on the typed stage take
 * the same second half of that path. Parsers and serializers are thus the two directions of one
 * translation, and both lists are searched in an order that matters.
 */
#include "framework/scriptevents/processor/script_event_processor.h"

#include "framework/scriptevents/conditions/script_condition.h"
#include "framework/scriptevents/processor/script_event_converter.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Lifecycle;

namespace Tessaro::ScriptEvents {
namespace {

/// A handler of the named stage, together with its choice of events.
template <class Deliver>
class EventHandlerWrapper final : public Object, public IStateValidatedEventHandler<Any, ScriptEvent, Any> {
public:
    // Stores the callable by value, since it outlives the registration call that made it.
    explicit EventHandlerWrapper(Deliver deliver) : _deliver(std::move(deliver)) {}

    void Handle(const Any& /*state*/, const ScriptEvent& ev, bool /*success*/, const Any& /*result*/) override {
        _deliver(ev);
    }

private:
    Deliver _deliver;
};

// Files the delivery lambda under the caller's own handler as key. Unregistering passes the same
// handler, so it finds the record without knowing the lambda or its filter.
template <class Deliver>
void AddRecord(EventProcessor<ScriptEvent>& stage, HandlerKey key, Deliver deliver) {
    stage.DoRegisterHandler<ScriptEvent>(std::move(key), Make<EventHandlerWrapper<Deliver>>(std::move(deliver)));
}

// Refuses null and an instance already in the list. It compares references, not names, so two
// parsers of one name can both be registered.
template <class T>
bool IsNew(const std::vector<Ref<T>>& registered, const Ref<T>& candidate) {
    return candidate && std::ranges::find(registered, candidate) == registered.end();
}

} // namespace

ScriptEventProcessor::ScriptEventProcessor() : _processor(Make<EventProcessor<>>()) {
    _processor->DerivedEventSupport = true;
    // This handler joins the stages; without it typed events would not reach the named handlers.
    _processor->RegisterHandler<Any>({this, &ScriptEventProcessor::OnAnyEvent});
}

void ScriptEventProcessor::RegisterHandler(const std::string& name, const ArgumentsHandler& handler) {
    // The lambda copies `name` and `handler`, because the references end with this call. The
    // comparison is exact and case-sensitive.
    AddRecord(_scriptProcessor, handler, [name, handler](const ScriptEvent& ev) {
        if (ev.Name == name) {
            handler(ev.Arguments);
        }
    });
}

void ScriptEventProcessor::RegisterHandler(const EventHandler& handler) {
    AddRecord(_scriptProcessor, handler, [handler](const ScriptEvent& ev) { handler(ev.Name, ev.Arguments); });
}

void ScriptEventProcessor::RegisterHandler(const Ref<IScriptCondition>& condition, const EventHandler& handler) {
    AddRecord(_scriptProcessor, handler, [condition, handler](const ScriptEvent& ev) {
        // A null condition matches nothing, so its handler stays registered but is not called.
        if (condition && condition->Matches(ev.Name, ev.Arguments)) {
            handler(ev.Name, ev.Arguments);
        }
    });
}

bool ScriptEventProcessor::UnregisterHandler(const ArgumentsHandler& handler) {
    return _scriptProcessor.DoUnregisterHandler<ScriptEvent>(handler);
}

bool ScriptEventProcessor::UnregisterHandler(const EventHandler& handler) {
    return _scriptProcessor.DoUnregisterHandler<ScriptEvent>(handler);
}

void ScriptEventProcessor::RegisterSerializer(const Ref<IScriptEventSerializer>& serializer) {
    if (IsNew(_serializers, serializer)) {
        _serializers.push_back(serializer);
    }
}

void ScriptEventProcessor::RegisterParser(const Ref<IScriptEventParser>& parser) {
    if (IsNew(_parsers, parser)) {
        _parsers.push_back(parser);
    }
}

void ScriptEventProcessor::RegisterBridge(const Ref<IScriptEventsBridge>& bridge) {
    if (IsNew(_bridges, bridge)) {
        // Loaded before it is listed, so a bridge whose `Load` throws is not kept. The bridge may
        // register its parsers on this object during the call.
        bridge->Load(this, _processor);
        _bridges.push_back(bridge);
    }
}

void ScriptEventProcessor::Process(const std::string& name, const Ref<Attr>& arguments) {
    // A name without a parser still gives a `ScriptEvent`, so it too goes through the typed stage.
    // The other branch serves a parser that returned an empty `Any`: the original name and
    // arguments then go straight to the named stage.
    if (const Any ev = Parse(name, arguments)) {
        _processor->Process(ev);
    } else {
        _scriptProcessor.Process({name, arguments});
    }
}

Any ScriptEventProcessor::Parse(const std::string& name, const Ref<Attr>& arguments) {
    // Searches backwards so that a later parser overrides an earlier one: with A and then B
    // registered for "x", B reads it.
    const auto parser = std::find_if(_parsers.rbegin(), _parsers.rend(), [&](const Ref<IScriptEventParser>& candidate) {
        return candidate->Name() == name;
    });
    return parser != _parsers.rend() ? (*parser)->Parse(arguments) : Any(ScriptEvent{name, arguments});
}

void ScriptEventProcessor::OnAnyEvent(const Any& ev) {
    // A `ScriptEvent` passes unchanged, as it already has its name; serializing it could lose
    // that.
    _scriptProcessor.Process(ev.Is<ScriptEvent>() ? ev.To<ScriptEvent>() : Serialize(ev));
}

ScriptEvent ScriptEventProcessor::Serialize(const Any& ev) const {
    for (const Ref<IScriptEventSerializer>& serializer : _serializers) {
        // Null means that the serializer does not know the event, and the search goes on. A tree
        // without content still claims it, as happens for events that have no arguments.
        if (const Ref<Attr> arguments = serializer->Serialize(ev)) {
            return {serializer->Name(), arguments};
        }
    }
    return {};
}

void ScriptEventProcessor::Dispose() {
    // Cut first, so that events raised while the bridges shut down no longer pass from the typed
    // to the named stage.
    _processor->UnregisterHandler<Any>({this, &ScriptEventProcessor::OnAnyEvent});
    // Loops over a copy, so a bridge that alters the list while being disposed does not invalidate
    // the iteration.
    for (const Ref<IScriptEventsBridge>& bridge : std::vector(_bridges)) {
        bridge->Dispose();
    }
    _scriptProcessor.Dispose();
    _serializers.clear();
    _parsers.clear();
    _bridges.clear();
}

} // namespace Tessaro::ScriptEvents
