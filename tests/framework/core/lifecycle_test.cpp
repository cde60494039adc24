#include "framework/core/lifecycle/lifecycle_controller.h"

#include <gtest/gtest.h>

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

} // namespace
