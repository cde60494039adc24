#include "framework/core/lifecycle/lifecycle_controller.h"
#include "framework/core/scheduling/update_scheduler.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Velder;
using namespace Tessaro::Lifecycle;
using Phase = LifecycleController::PhaseType;

namespace {

struct Stage : Object,
               ISetupComponent,
               IStartComponent,
               IUpdateComponent,
               ITeardownComponent,
               IExecutionCleanupComponent,
               IErrorDispatcher,
               IErrorHandler {
    Stage(std::string& log, char name) : log(log), name(name) {}

    Routine Setup() override {
        Note("setup");
        if (failsSetup) {
            Handler->OnError(Tessaro::Base::Error("oops"));
        }
        return {};
    }
    void Start() override { Note("start"); }
    void Update(float) override { Note("update"); }
    Routine Teardown() override {
        co_yield WaitSeconds{100};
        Note("teardown");
    }
    void Cleanup() override { Note("cleanup"); }
    void OnError(const Tessaro::Base::Error& error) override { Note(error.Msg); }
    void Note(const std::string& what) { log += name + (':' + what) + ' '; }

    std::string& log;
    char name;
    bool failsSetup = false;
};

struct Cancellable : Object, ICancelComponent {
    void Cancel(const Ref<ICancelListener>& given) override { listener = given; }
    Weak<ICancelListener> listener;
};

// A copy would share the phases' answers and the cancel of the controller that it was copied from.
static_assert(!std::is_copy_constructible_v<LifecycleController> && !std::is_copy_assignable_v<LifecycleController>);

class LifecycleTest : public testing::Test {
protected:
    Ref<Stage> Add(char name) { return controller.RegisterComponent(Make<Stage>(log, name)); }
    std::string Frame() {
        controller.Update(1);
        return std::exchange(log, {});
    }

    std::string log;
    LifecycleController controller;
};

TEST_F(LifecycleTest, ComponentsGoThroughThePhasesAndAreTornDownInReverse) {
    Add('a');
    Add('b');
    controller.Start();
    EXPECT_THROW(controller.Teardown(), InvalidOperationException);
    for (const char* expected : {"a:setup ", "b:setup ", "a:start b:start ", "a:update b:update "}) {
        EXPECT_EQ(Frame(), expected);
    }
    EXPECT_THROW(controller.Cancel(), InvalidOperationException);
    controller.Teardown();
    for (const char* expected : {"", "b:teardown ", "", "a:teardown a:cleanup b:cleanup "}) {
        EXPECT_EQ(Frame(), expected);
    }
    controller.Dispose();
    EXPECT_EQ(log, "");
    EXPECT_THROW(controller.Start(), InvalidOperationException);
}

TEST_F(LifecycleTest, AnErrorDuringSetupEndsTheControllerAndCleansUpOnlyWhatRan) {
    const auto failing = Add('a');
    failing->failsSetup = true;
    Add('b');
    controller.Start();

    EXPECT_EQ(Frame(), "a:setup a:oops b:oops a:cleanup ");
    EXPECT_EQ(controller.Phase(), Phase::Cleanup);
    EXPECT_FALSE(failing->Handler);
}

TEST_F(LifecycleTest, ACancelSucceedsOnlyWhenEveryComponentAgrees) {
    controller.DisposeAfterCancel = false;
    controller.Start();
    controller.Cancel();
    EXPECT_EQ(controller.Phase(), Phase::Stopped);

    const auto first = controller.RegisterComponent(Make<Cancellable>());
    const auto second = controller.RegisterComponent(Make<Cancellable>());
    controller.Start();
    controller.Cancel();
    first->listener->OnCancelled(false);
    EXPECT_EQ(controller.Phase(), Phase::Cancel);
    second->listener->OnCancelled(true);
    EXPECT_EQ(controller.Phase(), Phase::Start);
}

struct Bystander : Object, ICancelListener, ICleanupComponent {
    explicit Bystander(std::string& log) : log(log) {}

    void OnCancelled(bool successful) override { log += successful ? "cancelled " : "not cancelled "; }
    void Cleanup() override { log += "cleanup "; }

    std::string& log;
};

// Asks to be cleaned up only after a phase has run it.
struct Idle final : Object, IExecutionCleanupComponent {
    void Cleanup() override { cleaned = true; }
    bool cleaned = false;
};

TEST_F(LifecycleTest, ACancelWithNothingToCancelSucceedsAtOnceAndDisposesTheController) {
    const auto bystander = controller.RegisterComponent(Make<Bystander>(log));
    const auto idle = controller.RegisterComponent(Make<Idle>());
    controller.Start();
    controller.Cancel();
    EXPECT_EQ(controller.Phase(), Phase::Cleanup);
    EXPECT_EQ(log, "cancelled cleanup ");
    EXPECT_FALSE(idle->cleaned);
    controller.Dispose();
    EXPECT_EQ(log, "cancelled cleanup ");
}

struct Clock final : Object, IUpdateComponent {
    void Update(float dt) override { steps.push_back(dt); }
    std::vector<float> steps;
};

TEST(LifecycleSchedulingTest, AScheduledControllerRunsOnScaledTimeFromItsStartUntilItIsDisposed) {
    const auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    const auto controller = Make<LifecycleController>(scheduler);
    const auto clock = controller->RegisterComponent(Make<Clock>());
    const Ref<Tessaro::Utils::IDeltaUpdateable<>> updated = controller;
    scheduler->Update(1, 1);
    EXPECT_FALSE(scheduler->Contains(updated));

    controller->Start();
    EXPECT_TRUE(scheduler->Contains(updated));
    for (const float scaled : {0.5F, 0.5F, 0.25F, 0.125F}) {
        scheduler->Update(scaled, 2);
    }
    EXPECT_EQ(clock->steps, (std::vector<float>{0.25F, 0.125F}));
    controller->Dispose();
    EXPECT_FALSE(scheduler->Contains(updated));
}

} // namespace
