#pragma once

#include "engine/scene/routine.h"
#include "framework/scriptevents/processor/script_events_bridge.h"
#include "framework/scriptevents/scripts/script_parsers.h"

namespace Tessaro::Utils {
class ICoroutineRunner;
}

namespace Tessaro::ScriptEvents {

class Script;

/// Runs scripts and delayed actions. A running script has no owner of its own, so the bridge keeps it until it ends.
class ScriptBridge final : public Velder::Object, public IScriptEventsBridge {
public:
    ScriptBridge(Velder::Ref<Attributes::IAttrObjParser<ScriptModel>> scriptParser,
                 const Velder::Ref<Utils::ICoroutineRunner>& runner);

    void Load(const Velder::Ref<IScriptEventProcessor>& scriptProcessor,
              const Velder::Ref<Lifecycle::IEventProcessor>& processor) override;
    void Dispose() override;

private:
    void OnRunScript(const RunScriptAction& action);
    void OnLog(const LogAction& action);
    void OnWait(const WaitAction& action);
    Velder::Routine Wait(float seconds, Any action);

    Velder::Weak<Lifecycle::IEventProcessor> _processor;
    Velder::Weak<IScriptEventProcessor> _scriptProcessor;
    Velder::Ref<Attributes::IAttrObjParser<ScriptModel>> _scriptParser;
    Velder::Weak<Utils::ICoroutineRunner> _runner;
    std::vector<Velder::Ref<Script>> _running;
};

} // namespace Tessaro::ScriptEvents
