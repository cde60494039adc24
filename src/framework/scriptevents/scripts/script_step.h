/*
 * Declares the two levels of a running script: ScriptStep, which raises one event and reports a
 * direction, and Script, which owns the steps and follows those directions. The position in the
 * list doubles as the script's state, while a step's state lies in its callback.
 */
#pragma once

#include "engine/core/delegate.h"
#include "framework/scriptevents/scripts/script_model.h"

namespace Tessaro::ScriptEvents {

class IScriptEventProcessor;

/// Raises its event, then waits for one that its forward condition (on) or backward condition (back) accepts.
class ScriptStep final : public Velder::Object {
public:
    enum class Decision { Forward, Backward };
    using Finished = Velder::Delegate<void(Decision, const std::string&, const Velder::Ref<Attributes::Attr>&)>;

    ScriptStep(const Velder::Ref<IScriptEventProcessor>& processor, ScriptStepModel model);

    void Run(Finished finished);
    void Reset();
    // A step run with an empty callback never counts as running, so it ignores events.
    bool IsRunning() const { return static_cast<bool>(_callback); }
    std::string ToString() const;

private:
    void OnEvent(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments);
    void Finish(Decision decision, const std::string& name, const Velder::Ref<Attributes::Attr>& arguments);

    ScriptStepModel _model;
    Finished _callback;
    // Held weakly, so a step does not keep the processor alive.
    Velder::Weak<IScriptEventProcessor> _processor;
    bool _eventRaised = false;
};

/// Steps run one after another; going back from the first runs the first again.
class Script final : public Velder::Object {
public:
    Script(const Velder::Ref<IScriptEventProcessor>& processor, const ScriptModel& model);
    Script(const Velder::Ref<IScriptEventProcessor>& processor, const std::vector<ScriptStepModel>& stepModels);

    void Run(Velder::Delegate<void()> finished);
    void Reset();

    // Signed, so that comparing it with a CurrentStepNum of -1 works.
    int StepsCount() const { return static_cast<int>(_steps.size()); }
    bool IsRunning() const { return CurrentStepNum >= 0 && CurrentStepNum < StepsCount(); }
    bool IsFinished() const { return CurrentStepNum >= StepsCount(); }
    Velder::Ref<ScriptStep> CurrentStep() const;
    std::string ToString() const;

    // Called when CurrentStepNum already points at the step about to run.
    Velder::Delegate<void()> StepStarted;
    // Called before CurrentStepNum moves, so it still points at the step that finished.
    ScriptStep::Finished StepFinished;
    // -1 before the start, 0 to StepsCount() - 1 while running, StepsCount() after the last step.
    int CurrentStepNum = -1;

private:
    void RunCurrentStep();
    void OnStepFinished(ScriptStep::Decision decision, const std::string& name,
                        const Velder::Ref<Attributes::Attr>& arguments);

    std::vector<Velder::Ref<ScriptStep>> _steps;
    Velder::Weak<IScriptEventProcessor> _processor;
    Velder::Delegate<void()> _finished;
};

} // namespace Tessaro::ScriptEvents
