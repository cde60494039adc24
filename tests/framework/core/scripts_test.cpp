/*
 * Runs multi-step scripts and alert actions through a real script event processor and checks which
 * named events come out. The fixture registers the script and alert bridges, then a handler that
 * collects event names in one string, which Take returns and empties. A script sends a step's
 * action to the processor, and the tests feed further events into the same processor to satisfy
 * the step's forward or backward condition. Waiting is driven by running engine frames, and alerts
 * are answered by calling the stored delegate by hand.
 */
#include "engine/scene/velder_entity.h"
#include "framework/core/scheduling/runners/velder_update_runner.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/scriptevents/bridges/alert_bridge.h"
#include "framework/scriptevents/processor/script_event_processor.h"
#include "framework/scriptevents/scripts/script_bridge.h"
#include "framework/scriptevents/scripts/script_step.h"
#include "support/engine_test.h"
#include "support/json.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::ScriptEvents;
using Testing::JsonValue;

namespace {

/// Answers with the button that the test chooses, and remembers what it was shown.
class ScriptedAlert final : public Object, public Alert::IAlertView {
public:
    // The clone shares the list instead of copying it, so what a clone is shown can be read
    // through the alert that the test holds.
    Ref<IAlertView> Clone() const override {
        const auto clone = Make<ScriptedAlert>();
        clone->shown = shown;
        return clone;
    }
    // Dereferences the optional, so an alert has to come with a message.
    void SetMessage(std::optional<std::string> message) override { shown->push_back("message " + *message); }
    void SetTitle(std::optional<std::string>) override {}
    void SetSignature(std::optional<std::string>) override {}
    // Records only how many buttons there are, as text: two titles give "2".
    void SetButtons(std::vector<std::string> titles) override { shown->push_back(std::to_string(titles.size())); }
    void SetInput(bool) override {}
    std::string InputText() const override { return {}; }
    // Stores the delegate without calling it, so the alert stays open until the test picks a
    // button.
    void Show(Alert::ResultDelegate dlg) override { answer = std::move(dlg); }
    void Dispose() override { shown->push_back("disposed"); }

    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
    // Static, because the test has no handle on a clone; the latest Show replaces the previous
    // delegate.
    inline static Alert::ResultDelegate answer;
};

class ScriptsTest : public Testing::EngineTest {
protected:
    ScriptsTest() {
        processor->RegisterBridge(Make<ScriptBridge>(Make<ScriptModelParser>(), runner));
        processor->RegisterBridge(Make<AlertBridge>(alert));
        processor->RegisterHandler(
            IScriptEventProcessor::EventHandler{&owner, [this](const std::string& name, const Ref<Attr>&) {
                                                    // Actions that a parser turned into typed events
                                                    // arrive without a name. Skipping them leaves just
                                                    // the names that no parser took, such as "hello" or
                                                    // "late".
                                                    if (!name.empty()) {
                                                        heard += name + ' ';
                                                    }
                                                }});
    }

    std::string Take() { return std::exchange(heard, {}); }

    Object owner;
    const Ref<ScriptEventProcessor> processor = Make<ScriptEventProcessor>();
    const Ref<Utils::VelderUpdateRunner> runner = VelderEntity::Create()->AddComponent<Utils::VelderUpdateRunner>();
    const Ref<ScriptedAlert> alert = Make<ScriptedAlert>();
    std::string heard;
};

TEST_F(ScriptsTest, StepsWithoutConditionsRunOneAfterAnotherAndThenTheScriptEnds) {
    const auto script =
        Make<Script>(processor, ScriptModelParser().Parse(JsonValue(R"([{"name": "a"}, {"name": "b"}])")));
    bool finished = false;
    int started = 0;
    script->StepStarted = {&owner, [&] { ++started; }};
    script->Run({&owner, [&] { finished = true; }});

    // No frame is run before this: steps without conditions complete one after another inside Run
    // itself.
    EXPECT_EQ(Take(), "a b ");
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(script->IsFinished());
    // A script cannot be made without a processor, even when its model is empty.
    EXPECT_THROW(Make<Script>(nullptr, ScriptModel{}), ArgumentException);
}

TEST_F(ScriptsTest, AStepWaitsForItsConditionAndGoingBackFromTheFirstRunsItAgain) {
    const auto script = Make<Script>(processor, ScriptModelParser().Parse(JsonValue(R"([
        {"name": "ask", "forward": {"type": "name", "value": "yes"}, "backward": {"type": "name", "value": "no"}},
        {"name": "thanks"}])")));
    std::vector<ScriptStep::Decision> decisions;
    script->StepFinished = {&owner, [&](ScriptStep::Decision decision, const std::string&, const Ref<Attr>&) {
                                decisions.push_back(decision);
                            }};
    // An empty callback is accepted when nobody needs to know about the end.
    script->Run({});
    EXPECT_EQ(Take(), "ask ");
    // The first step is still waiting, and a running script cannot be started a second time.
    EXPECT_THROW(script->Run({}), InvalidOperationException);

    processor->Process("no", nullptr);
    // "no" is the event just sent, and "ask" is the first step repeated: there is no step before
    // 0, so going back stays at 0 and carries out its action again.
    EXPECT_EQ(Take(), "no ask ");
    EXPECT_EQ(script->CurrentStepNum, 0);

    processor->Process("yes", nullptr);
    EXPECT_EQ(Take(), "yes thanks ");
    EXPECT_TRUE(script->IsFinished());
    // Backward for "no", Forward for "yes", and a last Forward from "thanks", which has no
    // condition and finishes at once.
    EXPECT_EQ(decisions, (std::vector{ScriptStep::Decision::Backward, ScriptStep::Decision::Forward,
                                      ScriptStep::Decision::Forward}));
}

TEST_F(ScriptsTest, AStepStartedByAnEventMissesItsOwnEventAndWaitsForTheNextOne) {
    const auto script = Make<Script>(processor, ScriptModelParser().Parse(JsonValue(R"([
        {"name": "a", "forward": {"type": "name", "value": "a"}},
        {"name": "b", "forward": {"type": "name", "value": "b"}, "backward": {"type": "name", "value": "back"}}])")));
    std::vector<std::string> decided;
    script->StepFinished = {&owner, [&](ScriptStep::Decision, const std::string& name, const Ref<Attr>&) {
                                // Notes the step number while the callback runs, when it still
                                // belongs to the step that was decided: "back 1" means that step 1
                                // was left by the event "back".
                                decided.push_back(name + ' ' + std::to_string(script->CurrentStepNum));
                            }};
    bool finished = false;
    script->Run({&owner, [&] { finished = true; }});
    EXPECT_EQ(Take(), "a b ");
    // Run is called outside any delivery, so step 0 is already listening when its own "a" goes
    // out. Step 1 starts while that "a" is being delivered, and so its own "b" passes it by.
    EXPECT_EQ(decided, std::vector<std::string>{"a 0"}) << "the first step sees its own event, the second does not";
    EXPECT_EQ(script->CurrentStepNum, 1);

    processor->Process("back", nullptr);
    EXPECT_EQ(Take(), "back a ");
    EXPECT_EQ(script->CurrentStepNum, 0) << "started inside a delivery, the first step too misses its own event";
    processor->Process("a", nullptr);
    // This "a" is sent from outside and satisfies step 0, which starts step 1 again; its "b" is
    // missed once more, so the script needs the "b" sent below.
    EXPECT_EQ(Take(), "a b ");
    EXPECT_FALSE(finished);
    processor->Process("b", nullptr);
    EXPECT_TRUE(finished);
    EXPECT_EQ(decided, (std::vector<std::string>{"a 0", "back 1", "a 0", "b 1"}));
}

TEST_F(ScriptsTest, ARunScriptActionLivesUntilItsLastStepAndAWaitActsAfterItsDelay) {
    // The arguments are the list of steps itself. The test holds no reference to the script, so it
    // must be kept alive elsewhere while "hello" waits for "go".
    processor->Process("action.base.run_script", JsonValue(R"([
        {"name": "hello", "forward": {"type": "name", "value": "go"}},
        {"name": "action.wait", "args": {"secs": 2, "action": {"name": "late"}}}])"));
    RunFrames(3);
    EXPECT_EQ(Take(), "hello ");

    processor->Process("go", nullptr);
    // The wait action has a parser and is nameless here, so only "go" is heard.
    EXPECT_EQ(Take(), "go ");
    RunSeconds(1.5f);
    // 1.5 of the 2 seconds have passed; the next second brings the total to 2.5 and lets "late"
    // through.
    EXPECT_EQ(Take(), "");
    RunSeconds(1);
    EXPECT_EQ(Take(), "late ");
}

TEST_F(ScriptsTest, AnAlertCarriesOutThePressedButtonsActionAndIsDisposedWhateverTheAnswer) {
    const auto alertAction = JsonValue(R"({"message": "Leave?", "buttons": ["Yes", "No"],
                                       "actions": [{"name": "left"}, ["stayed", 1]]})");
    const auto& shown = *alert->shown;

    processor->Process("action.alert", alertAction);
    // Answer 1 picks the second action, which is written in the short list form with its name
    // first.
    ScriptedAlert::answer(1);
    EXPECT_EQ(Take(), "stayed ");

    processor->Process("action.alert", alertAction);
    // There are two actions, 0 and 1, so answer 2 has none to carry out, but the alert is disposed
    // all the same.
    ScriptedAlert::answer(2);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(shown, (std::vector<std::string>{"message Leave?", "2", "disposed", "message Leave?", "2", "disposed"}));
}

} // namespace
