/*
 * Reads scripts and the built-in actions from attribute trees. A script is a list of steps, and a
 * step's conditions go through a condition parser that the caller may supply. The action parsers
 * build on this: one reads a whole script from its arguments, another reads a nested action
 * through the processor. They rely on their base class to replace null arguments with an empty
 * tree, so they use `arguments` without a check.
 */
#include "framework/scriptevents/scripts/script_parsers.h"

#include "framework/data/attributes/attr.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ScriptEvents {
namespace {

// Keeps an absent condition null instead of asking the parser for one, so a step can be told to
// have none.
Ref<IScriptCondition> ParseCondition(IConditionParser& parser, const Ref<Attr>& tree) {
    return Attr::IsNullOrEmpty(tree) ? nullptr : parser.Parse(tree);
}

} // namespace

// Null selects the basic family. The cast gives both branches of the choice the same type.
ScriptStepModelParser::ScriptStepModelParser(Ref<IConditionParser> conditionParser)
    : _conditionParser(conditionParser ? std::move(conditionParser)
                                       : Ref<IConditionParser>(ScriptConditions::BaseParser())) {}

ScriptStepModel ScriptStepModelParser::Parse(const Ref<Attr>& data) {
    const Ref<AttrDic> dic = data->AsDic();
    ScriptStepModel model;
    model.Name = dic->GetValue("name")->ToString();
    // The model gets its own copy, not the tree inside `data`.
    model.Arguments = Attr::Copy(dic->Get("args"));
    model.Forward = ParseCondition(*_conditionParser, dic->Get("forward"));
    model.Backward = ParseCondition(*_conditionParser, dic->Get("backward"));
    return model;
}

// The cast picks the constructor for condition parsers over the one for step parsers.
ScriptModelParser::ScriptModelParser() : ScriptModelParser(Ref<IConditionParser>(ScriptConditions::BaseParser())) {}

ScriptModelParser::ScriptModelParser(const Ref<IConditionParser>& conditionParser)
    : _stepParser(Make<ScriptStepModelParser>(conditionParser)) {}

ScriptModelParser::ScriptModelParser(Ref<IAttrObjParser<ScriptStepModel>> stepParser)
    : _stepParser(std::move(stepParser)) {}

ScriptModel ScriptModelParser::Parse(const Ref<Attr>& data) {
    ScriptModel model;
    // Anything but a list is a script without steps, so a missing script is no error.
    if (!data || !data->IsList()) {
        return model;
    }
    for (const Ref<Attr>& step : data->AsList()) {
        model.Steps.push_back(_stepParser->Parse(step));
    }
    return model;
}

RunScriptActionParser::RunScriptActionParser(Ref<IAttrObjParser<ScriptModel>> scriptParser)
    : BaseScriptEventParser("action.base.run_script"), _scriptParser(std::move(scriptParser)) {}

RunScriptAction RunScriptActionParser::ParseEvent(const Ref<Attr>& arguments) {
    return {_scriptParser->Parse(arguments)};
}

// The processor owns its parsers, so this one keeps it weakly; a strong reference would make a
// cycle.
WaitActionParser::WaitActionParser(const Ref<IScriptEventProcessor>& processor)
    : BaseScriptEventParser("action.wait"), _processor(processor) {}

WaitAction WaitActionParser::ParseEvent(const Ref<Attr>& arguments) {
    const Ref<AttrDic> dic = arguments->AsDic();
    const Ref<IScriptEventProcessor> processor = _processor;
    // The nested action is parsed now, not when the time is up, so parsers registered during the
    // wait do not affect it. With {"secs": 2, "action": {"name": "a"}} the result holds 2 and the
    // event parsed for "a".
    return {dic->GetValue("secs")->ToFloat(), processor->Parse(Ref<Attr>(dic->Get("action")->AsDic()))};
}

LogAction LogActionParser::ParseEvent(const Ref<Attr>& arguments) {
    // The short form: a plain value is the message itself, logged at the normal level.
    if (arguments->IsValue()) {
        return {LogAction::LogType::Log, arguments->AsValue()->ToString()};
    }
    const Ref<AttrDic> dic = arguments->AsDic();
    const std::string type = dic->GetValue("type")->ToString();
    // The match is exact, and other or missing types fall back to `Log`: {"type": "warn", "msg":
    // "x"} gives `Warning`, while "Warn" gives `Log`.
    const LogAction::LogType level = type == "error"  ? LogAction::LogType::Error
                                     : type == "warn" ? LogAction::LogType::Warning
                                                      : LogAction::LogType::Log;
    return {level, dic->GetValue("msg")->ToString()};
}

} // namespace Tessaro::ScriptEvents
