/*
 * Decides whether a script event, given by its name and argument tree, meets a condition. The
 * simple conditions test the name, the arguments or neither, while the combining ones hand both on
 * unchanged to their members, so conditions can be nested to any depth. The texts from ToString
 * nest in the same way.
 */
#include "framework/scriptevents/conditions/basic_conditions.h"

#include "framework/core/text/string_utils.h"
#include "framework/data/attributes/attr.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Utils;

namespace Tessaro::ScriptEvents {
namespace {

// The one place where an absent condition becomes false. The predicate refers to name and
// arguments without copying them, so use it only while both are alive.
auto MatchesEvent(const std::string& name, const Ref<Attr>& arguments) {
    return [&](const Ref<IScriptCondition>& condition) { return condition && condition->Matches(name, arguments); };
}

} // namespace

bool FixedCondition::Matches(const std::string& /*name*/, const Ref<Attr>& /*arguments*/) {
    return _result;
}

std::string FixedCondition::ToString() const {
    return Format("[FixedCondition:{0}]", _result);
}

bool NameCondition::Matches(const std::string& name, const Ref<Attr>& /*arguments*/) {
    // An empty name never matches, whatever the pattern.
    return !name.empty() && StringUtils::GlobMatch(_pattern, name);
}

std::string NameCondition::ToString() const {
    return Format("[NameCondition:{0}]", _pattern);
}

ArgumentsCondition::ArgumentsCondition(const Ref<Attr>& arguments) : _arguments(Attr::Copy(arguments)) {}

bool ArgumentsCondition::Matches(const std::string& /*name*/, const Ref<Attr>& arguments) {
    // An event without arguments never matches, whatever tree is kept.
    return arguments && Attr::AreEqual(_arguments, arguments);
}

std::string ArgumentsCondition::ToString() const {
    return Format("[ArgumentsCondition:{0}]", StringUtils::TextOf(_arguments));
}

bool AndCondition::Matches(const std::string& name, const Ref<Attr>& arguments) {
    // Stops at the first member that fails.
    return std::ranges::all_of(_conditions, MatchesEvent(name, arguments));
}

std::string AndCondition::ToString() const {
    return Format("[AndCondition:{0}]", StringUtils::Join(_conditions));
}

bool OrCondition::Matches(const std::string& name, const Ref<Attr>& arguments) {
    return std::ranges::any_of(_conditions, MatchesEvent(name, arguments));
}

std::string OrCondition::ToString() const {
    return Format("[OrCondition:{0}]", StringUtils::Join(_conditions));
}

bool NotCondition::Matches(const std::string& name, const Ref<Attr>& arguments) {
    // The null check comes before the negation.
    return !MatchesEvent(name, arguments)(_condition);
}

std::string NotCondition::ToString() const {
    return Format("[NotCondition:{0}]", StringUtils::TextOf(_condition));
}

} // namespace Tessaro::ScriptEvents
