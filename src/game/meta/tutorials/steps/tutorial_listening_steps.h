#pragma once

#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/scriptevents/processor/i_script_event_processor.h"
#include "game/meta/tutorials/steps/tutorial_step_base.h"

/// A step that finishes once each of its conditions has matched a script event.
class TutorialListeningStep : public TutorialStepBase {
public:
    explicit TutorialListeningStep(Velder::Ref<TutorialStepTypeModel> row);

    void OnUpdate(float frameTime) override;
    void OnEnd() override;
    void Reset() override;

protected:
    void RegisterListeners();
    void UnregisteredListeners();
    void OnButtonMatched(const std::string& name, const Velder::Ref<Tessaro::Attributes::Attr>& arguments);
    /// Points at the row's element, and finishes when there is none to point at.
    void PointAtElement();
    /// Lets only the row's element pass, and finishes the step with it.
    bool AcceptOnlyElement(const std::string& buttonId);

    Velder::Weak<Tessaro::ScriptEvents::IScriptEventProcessor> _dispatcher;
    std::vector<Velder::Ref<Tessaro::ScriptEvents::IScriptCondition>> _conditions;
    Velder::OrderedMap<Velder::Ref<Tessaro::ScriptEvents::IScriptCondition>,
                       Tessaro::ScriptEvents::IScriptEventProcessor::EventHandler>
        _listenersByCondition;
    int _conditionsSuccessful = 0;
};

class TutorialStepClickButton final : public TutorialListeningStep {
public:
    static constexpr const char* kShowIfHiddendKey = "showIfHidden";

    using TutorialListeningStep::TutorialListeningStep;

    void OnBegin() override;
    bool CanHandleTouch(const std::string& buttonId) override { return AcceptOnlyElement(buttonId); }
};

/// Waits for the player to focus a text field.
class TutorialStepClickInputField final : public TutorialListeningStep {
public:
    using TutorialListeningStep::TutorialListeningStep;

    void OnBegin() override;
};

class TutorialStepClickBuilding final : public TutorialListeningStep {
public:
    static constexpr const char* kShowArrowKey = "showArrow";

    using TutorialListeningStep::TutorialListeningStep;

    void OnBegin() override;
    bool CanHandleTouch(const std::string& buttonId) override { return AcceptOnlyElement(buttonId); }
};
