/*
 * Runs a script as a chain of steps, where a step hands its event to the processor and then
 * decides which way the script moves. Script::Run starts the first step with OnStepFinished as its
 * callback; that method shifts CurrentStepNum by the reported decision and runs the step now
 * current. Once the number passes the last step, the delegate given to Script::Run is called.
 * Script needs a Reset before it is run again.
 */
#include "framework/scriptevents/scripts/script_step.h"

#include "engine/core/exception.h"
#include "engine/core/text/format.h"
#include "framework/data/attributes/attr.h"
#include "framework/scriptevents/conditions/script_condition.h"
#include "framework/scriptevents/processor/i_script_event_processor.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ScriptEvents {
namespace {

std::string TextOf(const Ref<IScriptCondition>& condition) {
    return condition ? condition->ToString() : "";
}

std::string TextOf(const Ref<Attr>& tree) {
    return tree ? tree->ToString() : "";
}

template <class Items>
std::string Joined(const Items& items) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : ", ") + item->ToString();
    }
    return text;
}

} // namespace

std::string ScriptStepModel::ToString() const {
    return Format("[ScriptStepModel: Event={0},{1} Forward={2} Backward={3}]", Name, TextOf(Arguments), TextOf(Forward),
                  TextOf(Backward));
}

std::string ScriptModel::ToString() const {
    std::string text;
    for (const ScriptStepModel& step : Steps) {
        text += (text.empty() ? "" : ", ") + step.ToString();
    }
    return Format("[ScriptModel:{0}]", text);
}

ScriptStep::ScriptStep(const Ref<IScriptEventProcessor>& processor, ScriptStepModel model)
    : _model(std::move(model)), _processor(processor) {
    if (!processor) {
        throw ArgumentNullException("processor", "Value cannot be null: processor");
    }
}

void ScriptStep::Run(Finished finished) {
    if (IsRunning()) {
        throw InvalidOperationException("Step already running.");
    }
    _callback = std::move(finished);
    const Ref<IScriptEventProcessor> processor = _processor;
    // Registering comes before Process, so that an event raised while Process is still at work can
    // already complete the step. OnEvent ignores events unless the callback is set, hence the
    // assignment above both.
    if (_model.Forward) {
        processor->RegisterHandler(IScriptEventProcessor::EventHandler{this, &ScriptStep::OnEvent});
    }
    processor->Process(_model.Name, _model.Arguments);
    _eventRaised = true;
    // Without a forward condition there is nothing to wait for: no handler was registered, the
    // backward condition is never tested, and the step finishes forward inside Run.
    if (!_model.Forward) {
        Finish(Decision::Forward, "", nullptr);
    }
}

// Abandons the step without calling its callback. The processor may already be gone, in which case
// there is nothing to unregister from.
void ScriptStep::Reset() {
    if (const Ref<IScriptEventProcessor> processor = _processor) {
        processor->UnregisterHandler(IScriptEventProcessor::EventHandler{this, &ScriptStep::OnEvent});
    }
    _callback = {};
    _eventRaised = false;
}

std::string ScriptStep::ToString() const {
    return Format("[ScriptStep: Event={0},{1} Forward={2} Backward={3}]", _model.Name, TextOf(_model.Arguments),
                  TextOf(_model.Forward), TextOf(_model.Backward));
}

void ScriptStep::OnEvent(const std::string& name, const Ref<Attr>& arguments) {
    if (!IsRunning()) {
        return;
    }
    // An event that both conditions accept counts as forward. Going back also needs _eventRaised,
    // which Run sets after Process returns.
    if (_model.Forward && _model.Forward->Matches(name, arguments)) {
        Finish(Decision::Forward, name, arguments);
    } else if (_eventRaised && _model.Backward && _model.Backward->Matches(name, arguments)) {
        Finish(Decision::Backward, name, arguments);
    }
}

void ScriptStep::Finish(Decision decision, const std::string& name, const Ref<Attr>& arguments) {
    // Reset clears _callback, so it is copied first. The call comes last because it may start this
    // very step again, which Run refuses while the step is still running.
    const Finished callback = _callback;
    Reset();
    if (callback) {
        callback(decision, name, arguments);
    }
}

Script::Script(const Ref<IScriptEventProcessor>& processor, const ScriptModel& model)
    : Script(processor, model.Steps) {}

Script::Script(const Ref<IScriptEventProcessor>& processor, const std::vector<ScriptStepModel>& stepModels)
    : _processor(processor) {
    if (!processor) {
        throw ArgumentNullException("dispatcher", "Value cannot be null: dispatcher");
    }
    for (const ScriptStepModel& model : stepModels) {
        _steps.push_back(Make<ScriptStep>(processor, model));
    }
    Reset();
}

// Moves from -1 to step 0. After a two-step script has ended the number is 2; without a Reset this
// makes it 3, and the delegate is called at once with no step run.
void Script::Run(Delegate<void()> finished) {
    if (IsRunning()) {
        throw InvalidOperationException("Already running.");
    }
    _finished = std::move(finished);
    ++CurrentStepNum;
    RunCurrentStep();
}

void Script::Reset() {
    // The step must be found before the number changes, as CurrentStep depends on it.
    if (const Ref<ScriptStep> step = CurrentStep()) {
        step->Reset();
    }
    CurrentStepNum = -1;
}

Ref<ScriptStep> Script::CurrentStep() const {
    return IsRunning() ? _steps[static_cast<std::size_t>(CurrentStepNum)] : nullptr;
}

std::string Script::ToString() const {
    return Format("[Script:{0}]", Joined(_steps));
}

void Script::RunCurrentStep() {
    const Ref<ScriptStep> step = CurrentStep();
    // Reached past the last step, and at once for a script without steps.
    if (!step) {
        if (_finished) {
            _finished();
        }
        return;
    }
    if (StepStarted) {
        StepStarted();
    }
    step->Run({this, &Script::OnStepFinished});
}

void Script::OnStepFinished(ScriptStep::Decision decision, const std::string& name, const Ref<Attr>& arguments) {
    if (StepFinished) {
        StepFinished(decision, name, arguments);
    }
    // From step 0, backward gives -1, which is raised to 0, so the first step runs again. From
    // step 2 of three, forward gives 3 and ends the script. Steps that finish inside their own Run
    // nest these calls.
    CurrentStepNum += decision == ScriptStep::Decision::Forward ? 1 : -1;
    CurrentStepNum = std::max(CurrentStepNum, 0);
    RunCurrentStep();
}

} // namespace Tessaro::ScriptEvents
