#pragma once

#include "engine/core/delegate.h"
#include "framework/core/disposable.h"
#include "framework/core/types/any.h"

namespace Tessaro::Attributes {
class Attr;
}

namespace Tessaro::ScriptEvents {

class IScriptCondition;
class IScriptEventConverter;
class IScriptEventParser;
class IScriptEventSerializer;
class IScriptEventsBridge;

/// A named event that no parser has claimed.
struct ScriptEvent {
    std::string Name;
    Velder::Ref<Attributes::Attr> Arguments;
};

/// Carries named events from code that does not know its listeners to goals, tutorials and scripts.
///
/// A name that has a parser is an action, which a bridge carries out. Actions, and other typed events that have no
/// serializer, reach the handlers here with an empty name and no arguments. A handler is registered once, whatever
/// its name or condition, and changes count from the next outermost delivery on.
class IScriptEventProcessor : public IDisposable {
public:
    using ArgumentsHandler = Velder::Callback<const Velder::Ref<Attributes::Attr>&>;
    using EventHandler = Velder::Callback<const std::string&, const Velder::Ref<Attributes::Attr>&>;

    virtual void RegisterHandler(const std::string& name, const ArgumentsHandler& handler) = 0;
    /// For every event.
    virtual void RegisterHandler(const EventHandler& handler) = 0;
    virtual void RegisterHandler(const Velder::Ref<IScriptCondition>& condition, const EventHandler& handler) = 0;
    virtual bool UnregisterHandler(const ArgumentsHandler& handler) = 0;
    virtual bool UnregisterHandler(const EventHandler& handler) = 0;

    /// The first serializer that takes an event names it; the last parser of a name reads it.
    virtual void RegisterSerializer(const Velder::Ref<IScriptEventSerializer>& serializer) = 0;
    virtual void RegisterParser(const Velder::Ref<IScriptEventParser>& parser) = 0;
    void RegisterConverter(const Velder::Ref<IScriptEventConverter>& converter);
    virtual void RegisterBridge(const Velder::Ref<IScriptEventsBridge>& bridge) = 0;

    virtual void Process(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) = 0;
    /// The event object that the name's parser makes, or else a `ScriptEvent`.
    virtual Any Parse(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) = 0;
    /// The same for an action written as {"name": ..., "args": ...}, as [name, arguments], or as the name alone.
    Any Parse(const Velder::Ref<Attributes::Attr>& data);
};

} // namespace Tessaro::ScriptEvents
