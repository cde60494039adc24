/*
 * Decides whether a script event meets a tutorial condition, and builds those conditions from
 * configured rows. Click and focus compare the event's name and one argument with a stored id,
 * while wait goes by a number among the arguments. Each parser copies its one setting into the
 * condition, which keeps no link to the row.
 */
#include "game/meta/tutorials/model/tutorial_conditions.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::ScriptEvents::IScriptCondition;

namespace {

constexpr const char* kClickEvent = "event_condition_click";
constexpr const char* kFocusEvent = "event_condition_focus";
constexpr const char* kElementKey = "element_to_point";
constexpr const char* kWaitingTimeKey = "waiting_time_before_tap";

bool MatchesNamed(const std::string& name, const Ref<Attr>& arguments, std::string_view eventName, std::string_view key,
                  const std::string& id) {
    // The empty check comes first, as the arguments are read as a dictionary below.
    if (Attr::IsNullOrEmpty(arguments) || name != eventName) {
        return false;
    }
    return arguments->AsDic()->GetValue(key)->ToString() == id;
}

// Data that is missing or not a dictionary gives an empty string, so a condition is made all the
// same.
std::string TextOf(const Ref<Attr>& data, const char* key) {
    return data && data->IsDic() ? data->AsDic()->GetValue(key)->ToString() : std::string();
}

} // namespace

bool ClickTutorialCondition::Matches(const std::string& name, const Ref<Attr>& arguments) {
    return MatchesNamed(name, arguments, kClickEvent, "button_id", _buttonId);
}

bool FocusTutorialCondition::Matches(const std::string& name, const Ref<Attr>& arguments) {
    return MatchesNamed(name, arguments, kFocusEvent, "object_id", _objectId);
}

bool WaitTutorialCondition::Matches(const std::string& /*name*/, const Ref<Attr>& arguments) {
    if (Attr::IsNullOrEmpty(arguments)) {
        return false;
    }
    // Reaching the time exactly is enough: with 2.5 configured, 2.4 fails and 2.5 passes.
    return arguments->AsDic()->GetValue(kCurrentTimeKey)->ToFloat() >= _timeWaiting;
}

Ref<IScriptCondition> ClickTutorialConditionParser::Parse(const Ref<Attr>& data) {
    return Make<ClickTutorialCondition>(TextOf(data, kElementKey));
}

Ref<IScriptCondition> FocusTutorialConditionParser::Parse(const Ref<Attr>& data) {
    return Make<FocusTutorialCondition>(TextOf(data, kElementKey));
}

Ref<IScriptCondition> WaitTutorialConditionParser::Parse(const Ref<Attr>& data) {
    const float waiting = data && data->IsDic() ? data->AsDic()->GetValue(kWaitingTimeKey)->ToFloat() : 0.0f;
    return Make<WaitTutorialCondition>(waiting);
}
