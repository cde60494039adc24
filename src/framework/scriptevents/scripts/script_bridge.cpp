/*
 * Starts scripts and delays actions on behalf of the typed stage. `Load` registers parsers that
 * turn names into action objects, and handlers that receive those objects. A script is held in
 * `_running` until its end callback removes it; a wait becomes a coroutine that later puts its
 * action on the typed stage.
 */
#include "framework/scriptevents/scripts/script_bridge.h"

#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/scriptevents/scripts/script_step.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ScriptEvents {

ScriptBridge::ScriptBridge(Ref<IAttrObjParser<ScriptModel>> scriptParser, const Ref<Utils::ICoroutineRunner>& runner)
    : _scriptParser(std::move(scriptParser)), _runner(runner) {}

void ScriptBridge::Load(const Ref<IScriptEventProcessor>& scriptProcessor,
                        const Ref<Lifecycle::IEventProcessor>& processor) {
    _processor = processor;
    processor->RegisterHandler<RunScriptAction>({this, &ScriptBridge::OnRunScript});
    processor->RegisterHandler<LogAction>({this, &ScriptBridge::OnLog});
    processor->RegisterHandler<WaitAction>({this, &ScriptBridge::OnWait});
    _scriptProcessor = scriptProcessor;
    // Comes after `_scriptParser` was set in the constructor; the action parser shares it.
    scriptProcessor->RegisterParser(Make<RunScriptActionParser>(_scriptParser));
    scriptProcessor->RegisterParser(Make<LogActionParser>());
    scriptProcessor->RegisterParser(Make<WaitActionParser>(scriptProcessor));
}

void ScriptBridge::Dispose() {
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->UnregisterHandler<RunScriptAction>(
            Callback<const RunScriptAction&>{this, &ScriptBridge::OnRunScript});
    }
}

void ScriptBridge::OnRunScript(const RunScriptAction& action) {
    const Ref<IScriptEventProcessor> scriptProcessor = _scriptProcessor;
    const auto script = Make<Script>(scriptProcessor, action.Script);
    // Stored before `Run`, so that a script which finishes within that call finds its entry and
    // removes it. In the other order the entry would stay behind.
    _running.push_back(script);
    // The callback holds the script weakly; a strong capture would keep it alive for as long as
    // the callback itself exists.
    const Weak<Script> weakScript = script;
    script->Run({this, [this, weakScript] {
                     std::erase_if(_running, [&](const Ref<Script>& running) { return running == weakScript; });
                 }});
}

void ScriptBridge::OnLog(const LogAction&) {}

void ScriptBridge::OnWait(const WaitAction& action) {
    if (const Ref<Utils::ICoroutineRunner> runner = _runner) {
        runner->StartCoroutine(Wait(action.Seconds, action.Action));
    }
}

// Takes its parameters by value, because the coroutine outlives `OnWait` and references to the
// action would dangle after the yield.
Routine ScriptBridge::Wait(float seconds, Any action) {
    co_yield WaitSeconds{seconds};
    // Locked only after the wait, since the processor may have gone in the meantime; the action is
    // then dropped.
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->Process(action);
    }
}

} // namespace Tessaro::ScriptEvents
