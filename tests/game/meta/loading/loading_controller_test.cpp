#include "framework/backend/loading/game_loading_controller.h"

#include "support/engine_test.h"

using namespace Velder;
using Tessaro::GameLoading::GameLoadingController;
using Tessaro::GameLoading::LoadingOperation;

namespace {

class LoadingControllerTest : public Testing::EngineTest {
protected:
    /// A step that ends as soon as it starts, or, without `finishes`, only when told to.
    Ref<LoadingOperation> Step(float seconds, bool finishes, std::string name = {}) {
        const auto self = std::make_shared<Weak<LoadingOperation>>();
        const auto operation = Make<LoadingOperation>(seconds, Callback<>::Unowned([this, finishes, name, self] {
                                                          started.push_back(name);
                                                          if (finishes) {
                                                              (*self)->Finish();
                                                          }
                                                      }));
        *self = operation;
        return operation;
    }

    Ref<GameLoadingController> controller =
        Spawn("Tessaro.GameLoading.GameLoadingController: {}")->GetComponent<GameLoadingController>();
    std::vector<std::string> started;
    int announced = 0;
};

} // namespace

TEST_F(LoadingControllerTest, TheBarIsFullOnceTheLastTimedStepHasRunItsTime) {
    for (const float seconds : {2.0f, 2.0f, 1.0f, 2.0f, 2.0f}) {
        controller->RegisterOperation(Step(seconds, true));
    }
    const Ref<LoadingOperation> slow = Step(2, false, "slow");
    controller->RegisterOperation(slow);
    controller->RegisterOperation(Step(0, true, "hide"));
    controller->AllOperationsLoadedEvent.Add(Callback<>::Unowned([this] { ++announced; }));

    ASSERT_TRUE(RunUntil([&] { return !started.empty() && started.back() == "slow"; }));
    RunSeconds(1);
    EXPECT_LT(controller->Progress(), 1);
    EXPECT_EQ(announced, 0);
    RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(controller->Progress(), 1);
    EXPECT_TRUE(controller->Paused);
    EXPECT_EQ(announced, 1);
    // The step itself is still running: the list waits at it.
    EXPECT_EQ(started.back(), "slow");
    RunSeconds(1);
    EXPECT_EQ(announced, 1);
}

TEST_F(LoadingControllerTest, AStepRegisteredWhileAnotherRunsComesRightAfterIt) {
    controller->RegisterOperation(Step(1, true, "first"));
    const Ref<LoadingOperation> second = Step(1, false, "second");
    controller->RegisterOperation(second);
    controller->RegisterOperation(Step(1, true, "last"));
    ASSERT_TRUE(RunUntil([&] { return !started.empty() && started.back() == "second"; }));
    controller->RegisterOperation(Step(1, true, "inserted"));
    second->Finish();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 4; }));
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second", "inserted", "last"}));
    EXPECT_TRUE(controller->AllOperationsLoaded());
}

TEST_F(LoadingControllerTest, AStepWithoutAnExpectedDurationMakesTheBarCountSteps) {
    const auto untimed = Make<LoadingOperation>();
    controller->RegisterOperation(Step(3, true));
    controller->RegisterOperation(untimed);
    ASSERT_TRUE(RunUntil([&] { return controller->CurrentOperation() == untimed.Get(); }));
    untimed->SetProgress(0.5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(controller->Progress(), (1 + 0.5f) / 2);
}

TEST_F(LoadingControllerTest, ReleaseMessagesStepWithTheBarAndFallBackToTheirKeys) {
    controller->RegisterOperation(Step(1, false));
    RunFrames(1);
    EXPECT_EQ(controller->ReleaseMessage(), "gameloading.release_message_0");
    RunSeconds(1.1f);
    EXPECT_EQ(controller->ReleaseMessage(), "gameloading.release_message_5");
    EXPECT_EQ(controller->Message(), controller->ReleaseMessage());
}

TEST_F(LoadingControllerTest, AStepRegisteredAfterTheEndStillRuns) {
    controller->RegisterOperation(Step(1, true, "only"));
    ASSERT_TRUE(RunUntil([&] { return controller->AllOperationsLoaded(); }));
    RunFrames(2);
    controller->RegisterOperation(Step(1, true, "late"));
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    EXPECT_EQ(started.back(), "late");
}
