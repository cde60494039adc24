#pragma once

#include "framework/scriptevents/bridges/script_actions.h"
#include "framework/scriptevents/conditions/condition_parsers.h"
#include "framework/scriptevents/processor/i_script_event_processor.h"
#include "framework/scriptevents/processor/script_event_converter.h"
#include "framework/scriptevents/scripts/script_model.h"

namespace Tessaro::ScriptEvents {

/// "action.base.run_script": its arguments are the script's steps.
struct RunScriptAction {
    ScriptModel Script;
};

/// "action.wait": carries out another action after some seconds of game time.
struct WaitAction {
    float Seconds = 0;
    Any Action;
};

/// A step: {"name", "args", "forward", "backward"}; an absent or empty condition is none.
class ScriptStepModelParser final : public Velder::Object, public Attributes::IAttrObjParser<ScriptStepModel> {
public:
    explicit ScriptStepModelParser(Velder::Ref<IConditionParser> conditionParser = nullptr);

    ScriptStepModel Parse(const Velder::Ref<Attributes::Attr>& data) override;

private:
    Velder::Ref<IConditionParser> _conditionParser;
};

/// A script is a list of steps; anything else is a script without steps.
class ScriptModelParser final : public Velder::Object, public Attributes::IAttrObjParser<ScriptModel> {
public:
    ScriptModelParser();
    explicit ScriptModelParser(const Velder::Ref<IConditionParser>& conditionParser);
    explicit ScriptModelParser(Velder::Ref<Attributes::IAttrObjParser<ScriptStepModel>> stepParser);

    ScriptModel Parse(const Velder::Ref<Attributes::Attr>& data) override;

private:
    Velder::Ref<Attributes::IAttrObjParser<ScriptStepModel>> _stepParser;
};

class RunScriptActionParser final : public BaseScriptEventParser<RunScriptAction> {
public:
    explicit RunScriptActionParser(Velder::Ref<Attributes::IAttrObjParser<ScriptModel>> scriptParser);

protected:
    RunScriptAction ParseEvent(const Velder::Ref<Attributes::Attr>& arguments) override;

private:
    Velder::Ref<Attributes::IAttrObjParser<ScriptModel>> _scriptParser;
};

/// Parses the inner action together with the wait.
class WaitActionParser final : public BaseScriptEventParser<WaitAction> {
public:
    explicit WaitActionParser(const Velder::Ref<IScriptEventProcessor>& processor);

protected:
    WaitAction ParseEvent(const Velder::Ref<Attributes::Attr>& arguments) override;

private:
    Velder::Weak<IScriptEventProcessor> _processor;
};

/// "action.log": {"type": "error" | "warn" | anything else, "msg": text}, or the message alone.
class LogActionParser final : public BaseScriptEventParser<LogAction> {
public:
    LogActionParser() : BaseScriptEventParser("action.log") {}

protected:
    LogAction ParseEvent(const Velder::Ref<Attributes::Attr>& arguments) override;
};

} // namespace Tessaro::ScriptEvents
