/*
 * Wires the script-event services into the container and connects the bridges once it can resolve
 * them. `InstallBindings` only describes how objects are made; the factory functions above it
 * resolve their dependencies when called. `Initialize` then fetches the processor and gives it the
 * bound bridges, so it has to run after the bindings are in place.
 */
#include "framework/scriptevents/scripts/script_events_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/scriptevents/processor/script_event_processor.h"
#include "framework/scriptevents/scripts/script_bridge.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Dependency;

namespace Tessaro::ScriptEvents {
namespace {

Ref<ScriptBridge> CreateScriptBridge(IResolutionContainer& container) {
    return Make<ScriptBridge>(container.Resolve<IAttrObjParser<ScriptModel>>(),
                              container.Resolve<Utils::ICoroutineRunner>());
}

// Gathers the child parsers from the container, so a type bound by another installer joins the
// family without a change here.
Ref<IConditionParser> CreateConditionParser(IResolutionContainer& container) {
    return Make<ConditionFamilyParser>(container.ResolveList<IChildConditionParser>());
}

// Passing the container's family lets script steps use those added condition types too.
Ref<IAttrObjParser<ScriptModel>> CreateScriptParser(IResolutionContainer& container) {
    return Make<ScriptModelParser>(container.Resolve<IConditionParser>());
}

} // namespace

VELDER_REGISTER(ScriptEventsInstaller);

void ScriptEventsInstaller::Describe(TypeBuilder<ScriptEventsInstaller>&) {}

void ScriptEventsInstaller::InstallBindings(IBindingContainer& container) {
    // Binds this very object, so that the `Initialize` below belongs to the installer that made
    // the bindings.
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<IChildConditionParser>().ToSingle<FixedConditionParser>();
    container.Bind<IChildConditionParser>().ToSingle<NameConditionParser>();
    container.Bind<IChildConditionParser>().ToSingle<ArgumentsConditionParser>();
    container.Bind<IChildConditionParser>().ToSingle<AndConditionParser>();
    container.Bind<IChildConditionParser>().ToSingle<OrConditionParser>();
    container.Bind<IChildConditionParser>().ToSingle<NotConditionParser>();
    container.Bind<IScriptEventProcessor>().ToSingle<ScriptEventProcessor>();
    // A lookup leads back to the processor's own binding; a second `ToSingle` could create another
    // processor, and disposing that one would leave the real one running.
    container.Bind<IDisposable>().ToLookup<IScriptEventProcessor>();
    container.Bind<ScriptBridge>().ToMethod(&CreateScriptBridge);
    // Several bridges can be bound under this interface, and `Initialize` loads the whole list.
    container.Bind<IScriptEventsBridge>().ToLookup<ScriptBridge>();
    container.Bind<IConditionParser>().ToMethod(&CreateConditionParser);
    container.Bind<IAttrObjParser<ScriptModel>>().ToMethod(&CreateScriptParser);
}

void ScriptEventsInstaller::Initialize(IResolutionContainer& container) {
    const Ref<IScriptEventProcessor> processor = container.Resolve<IScriptEventProcessor>();
    for (const Ref<IScriptEventsBridge>& bridge : container.ResolveList<IScriptEventsBridge>()) {
        // Registering calls the bridge's `Load`, which adds its parsers and handlers.
        processor->RegisterBridge(bridge);
    }
}

} // namespace Tessaro::ScriptEvents
