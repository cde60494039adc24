/*
 * Turns the value of a condition tree into a condition object. Simple parsers use the value
 * directly, while the compound ones send their member trees back to the parent family, so
 * conditions can nest. The parent must therefore be set before a compound condition is parsed.
 */
#include "framework/scriptevents/conditions/condition_parsers.h"

#include "framework/scriptevents/conditions/basic_conditions.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ScriptEvents {

Ref<IScriptCondition> BaseConditionParser::ParseMember(const Ref<Attr>& data) const {
    return _parent->Parse(data);
}

std::vector<Ref<IScriptCondition>> BaseConditionParser::ParseMembers(const Ref<Attr>& list) const {
    std::vector<Ref<IScriptCondition>> members;
    // A null or non-list value gives no members rather than an error. Otherwise members keep the
    // order of the list, repeats included.
    if (list && list->IsList()) {
        for (const Ref<Attr>& member : list->AsList()) {
            members.push_back(ParseMember(member));
        }
    }
    return members;
}

Ref<IScriptCondition> FixedConditionParser::Parse(const Ref<Attr>& value) {
    // A null value reads as false, because the test stops before `AsValue()`.
    return Make<FixedCondition>(value && value->AsValue()->ToBool());
}

Ref<IScriptCondition> AllConditionParser::Parse(const Ref<Attr>& /*value*/) {
    return Make<FixedCondition>(true);
}

Ref<IScriptCondition> NoneConditionParser::Parse(const Ref<Attr>& /*value*/) {
    return Make<FixedCondition>(false);
}

Ref<IScriptCondition> NameConditionParser::Parse(const Ref<Attr>& value) {
    return Make<NameCondition>(value ? value->ToString() : "");
}

Ref<IScriptCondition> ArgumentsConditionParser::Parse(const Ref<Attr>& value) {
    return Make<ArgumentsCondition>(value);
}

Ref<IScriptCondition> AndConditionParser::Parse(const Ref<Attr>& value) {
    return Make<AndCondition>(ParseMembers(value));
}

Ref<IScriptCondition> OrConditionParser::Parse(const Ref<Attr>& value) {
    return Make<OrCondition>(ParseMembers(value));
}

Ref<IScriptCondition> NotConditionParser::Parse(const Ref<Attr>& value) {
    // The value is itself one condition tree, not a list: {"type": "not", "value": {"type":
    // "name", "value": "a"}} wraps the condition on the name "a".
    return Make<NotCondition>(ParseMember(value));
}

std::vector<Ref<IChildConditionParser>> ScriptConditions::BasicParsers() {
    // A parser remembers a single parent, so each call makes fresh instances instead of sharing
    // them between families.
    return {Make<FixedConditionParser>(), Make<AllConditionParser>(),       Make<NoneConditionParser>(),
            Make<NameConditionParser>(),  Make<ArgumentsConditionParser>(), Make<AndConditionParser>(),
            Make<OrConditionParser>(),    Make<NotConditionParser>()};
}

Ref<ConditionFamilyParser> ScriptConditions::BaseParser() {
    return Make<ConditionFamilyParser>(BasicParsers());
}

} // namespace Tessaro::ScriptEvents
