/*
 * Declares the processor that joins the typed and the named stage. `Process` enters at the typed
 * stage, `OnAnyEvent` carries the event over to the named one, and `Serialize` supplies the name
 * on the way. Handlers live in the named stage, while bridges work on the typed one.
 */
#pragma once

#include "framework/scriptevents/processor/script_events_bridge.h"

namespace Tessaro::ScriptEvents {

/// Passes each event through two stages: a typed one, where bridges act on event objects, and a named one.
class ScriptEventProcessor final : public Velder::Object, public IScriptEventProcessor {
public:
    ScriptEventProcessor();

    void RegisterHandler(const std::string& name, const ArgumentsHandler& handler) override;
    void RegisterHandler(const EventHandler& handler) override;
    void RegisterHandler(const Velder::Ref<IScriptCondition>& condition, const EventHandler& handler) override;
    bool UnregisterHandler(const ArgumentsHandler& handler) override;
    bool UnregisterHandler(const EventHandler& handler) override;

    void RegisterSerializer(const Velder::Ref<IScriptEventSerializer>& serializer) override;
    void RegisterParser(const Velder::Ref<IScriptEventParser>& parser) override;
    void RegisterBridge(const Velder::Ref<IScriptEventsBridge>& bridge) override;

    using IScriptEventProcessor::Parse;
    void Process(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) override;
    Any Parse(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) override;

    void Dispose() override;

private:
    void OnAnyEvent(const Any& ev);
    ScriptEvent Serialize(const Any& ev) const;

    // Held by `Ref` because it is shared with the bridges in `Load`; the named stage stays private
    // and is a plain member.
    Velder::Ref<Lifecycle::EventProcessor<>> _processor;
    Lifecycle::EventProcessor<ScriptEvent> _scriptProcessor;
    // Searched from the back, so the newest parser of a name wins.
    std::vector<Velder::Ref<IScriptEventParser>> _parsers;
    // Searched from the front, so the oldest serializer that accepts an event names it.
    std::vector<Velder::Ref<IScriptEventSerializer>> _serializers;
    std::vector<Velder::Ref<IScriptEventsBridge>> _bridges;
};

} // namespace Tessaro::ScriptEvents
