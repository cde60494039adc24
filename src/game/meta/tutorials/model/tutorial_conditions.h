/*
 * Declares three conditions that a tutorial step can wait for, and a parser for each. A parser
 * turns a configured row into a condition holding the one value that it compares, and the
 * condition is then asked about events through `Matches`. Conditions count nothing between calls:
 * the answer depends on the stored value and the arguments alone.
 */
#pragma once

#include "framework/scriptevents/conditions/condition_parsers.h"
#include "framework/scriptevents/conditions/script_condition.h"

/// Met by a click on the button of that name.
class ClickTutorialCondition final : public Velder::Object, public Tessaro::ScriptEvents::IScriptCondition {
public:
    explicit ClickTutorialCondition(std::string buttonId) : _buttonId(std::move(buttonId)) {}

    // Both the event's name and its "button_id" must match; the comparison is exact, so case
    // matters.
    bool Matches(const std::string& name, const Velder::Ref<Tessaro::Attributes::Attr>& arguments) override;

private:
    std::string _buttonId;
};

/// Met when the input field of that name gains the focus.
class FocusTutorialCondition final : public Velder::Object, public Tessaro::ScriptEvents::IScriptCondition {
public:
    explicit FocusTutorialCondition(std::string objectId) : _objectId(std::move(objectId)) {}

    // Works as the click does, but with the focus event and its "object_id".
    bool Matches(const std::string& name, const Velder::Ref<Tessaro::Attributes::Attr>& arguments) override;

private:
    std::string _objectId;
};

/// Met once the step that asks it has run for so many seconds.
class WaitTutorialCondition final : public Velder::Object, public Tessaro::ScriptEvents::IScriptCondition {
public:
    /// The argument that carries the step's seconds.
    static constexpr const char* kCurrentTimeKey = "current_time";

    explicit WaitTutorialCondition(float timeWaiting) : _timeWaiting(timeWaiting) {}

    // Ignores the event's name, so whichever event brings the time under `kCurrentTimeKey` can
    // meet it.
    bool Matches(const std::string& name, const Velder::Ref<Tessaro::Attributes::Attr>& arguments) override;

private:
    // In the same unit as the time in the arguments, since the two are compared directly.
    float _timeWaiting;
};

class ClickTutorialConditionParser final : public Tessaro::ScriptEvents::BaseConditionParser {
public:
    ClickTutorialConditionParser() : BaseConditionParser("click") {}

    Velder::Ref<Tessaro::ScriptEvents::IScriptCondition>
    Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

// Takes its id from the same key of the row as the click parser does.
class FocusTutorialConditionParser final : public Tessaro::ScriptEvents::BaseConditionParser {
public:
    FocusTutorialConditionParser() : BaseConditionParser("focus") {}

    Velder::Ref<Tessaro::ScriptEvents::IScriptCondition>
    Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

class WaitTutorialConditionParser final : public Tessaro::ScriptEvents::BaseConditionParser {
public:
    WaitTutorialConditionParser() : BaseConditionParser("wait") {}

    // Data that is not a dictionary gives a wait of 0, which a current time of 0 already meets.
    Velder::Ref<Tessaro::ScriptEvents::IScriptCondition>
    Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};
