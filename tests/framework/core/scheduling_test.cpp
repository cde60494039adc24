#include "engine/core/time.h"
#include "framework/core/base/compound_exception.h"
#include "framework/core/scheduling/action_delayer.h"
#include "framework/core/scheduling/action_updater.h"
#include "framework/core/scheduling/priority_action.h"
#include "framework/core/scheduling/runners/immediate_coroutine_runner.h"
#include "framework/core/scheduling/runners/update_coroutine_runner.h"
#include "framework/core/scheduling/scheduled_action.h"
#include "framework/core/scheduling/step_callback.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/core/tasks/task_dispatcher.h"
#include "framework/core/time/timer.h"
#include "support/engine_test.h"

#include <functional>
#include <gmock/gmock.h>
#include <latch>

using namespace Velder;
using namespace Tessaro::Utils;
using testing::ElementsAre;

namespace {

template <class T>
struct Recorder : Object, IDeltaUpdateable<T> {
    void Update(T elapsed) override { steps.push_back(elapsed); }
    std::vector<T> steps;
};

Routine Count(std::string* log, char name, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        *log += name;
        co_yield NextFrame();
    }
    *log += name;
}

Routine YieldThenLog(std::string* log, auto value) {
    co_yield value;
    *log += '!';
}

class SchedulingTest : public Testing::EngineTest {
protected:
    Callback<> Logs(char name) {
        return {&scheduler, [this, name] { log += name; }};
    }
    Ref<ScheduledAction> Every(Callback<> action, float interval = 0) {
        const auto scheduled = Make<ScheduledAction>(&scheduler, action);
        scheduled->Start(interval);
        return scheduled;
    }
    std::string Frame(float step = Step) {
        scheduler.Update(step, step);
        return std::exchange(log, {});
    }

    UpdateScheduler scheduler;
    std::string log;
};

TEST_F(SchedulingTest, ANewElementTakesTheSlotFreedLast) {
    const auto a = Every(Logs('a')), b = Every(Logs('b')), c = Every(Logs('c'));
    EXPECT_EQ(Frame(), "abc");
    a->Stop();
    b->Stop();
    Every(Logs('d'));
    Every(Logs('e'));
    Every(Logs('f'));
    EXPECT_EQ(Frame(), "edcf");
}

TEST_F(SchedulingTest, ChangesDuringAPassWaitForItsEnd) {
    Ref<ScheduledAction> victim;
    Every({&scheduler, [&] {
               if (scheduler.Contains(victim)) {
                   victim->Dispose();
                   Every(Logs('n'));
               }
           }});
    const auto recorder = Make<Recorder<float>>();
    victim = Every(Logs('v'));
    scheduler.Add(recorder);
    Every({&scheduler, [&] { scheduler.Remove(recorder); }});
    const auto late = Make<Recorder<float>>();
    Every({&scheduler, [&] { scheduler.Remove(late); }});
    scheduler.Add(late);

    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Frame(), "n");
    EXPECT_EQ(late->steps.size(), 1u);
}

TEST_F(SchedulingTest, TheLastCallBeforeAPassWins) {
    const auto recorder = Make<Recorder<float>>();
    scheduler.Add(recorder);
    scheduler.Remove(recorder);
    EXPECT_FALSE(scheduler.Contains(recorder));
    scheduler.Add(recorder, 2.f);
    EXPECT_TRUE(scheduler.Contains(recorder));
    EXPECT_THROW(scheduler.Add(recorder, UpdateableTimeMode{7}), InvalidOperationException);
    Frame(1);
    Frame(1);
    EXPECT_THAT(recorder->steps, ElementsAre(2));
}

/// Heard both as a plain and as a timed element.
struct Twofold : Object, IUpdateable, IDeltaUpdateable<float> {
    void Update() override { log += 'u'; }
    void Update(float) override { log += 'd'; }
    std::string log;
};

TEST_F(SchedulingTest, AnElementRemovedTwiceAndAddedOnceIsBackOnlyAfterThePass) {
    const auto recorder = Make<Recorder<float>>();
    scheduler.Add(recorder);
    Frame(1);
    scheduler.Remove(recorder);
    scheduler.Remove(recorder);
    scheduler.Add(recorder, 0.5f);
    EXPECT_FALSE(scheduler.Contains(recorder));
    // The next pass begins by putting the new handler in place, with its interval.
    Frame(1);
    EXPECT_TRUE(scheduler.Contains(recorder));
    EXPECT_THAT(recorder->steps, ElementsAre(1, 0.5f));
}

TEST_F(SchedulingTest, AnObjectAddedAsBothKindsHasOneRegistrationTheLaterOne) {
    const auto both = Make<Twofold>();
    scheduler.Add(Ref<IUpdateable>(both));
    scheduler.Add(Ref<IDeltaUpdateable<>>(both));
    Frame();
    EXPECT_EQ(both->log, "d");
    scheduler.Remove(Ref<IUpdateable>(both));
    EXPECT_FALSE(scheduler.Contains(Ref<IDeltaUpdateable<>>(both)));
    Frame();
    EXPECT_EQ(both->log, "d");
}

TEST_F(SchedulingTest, NullElementsAndUnsupportedClocksChangeNothing) {
    scheduler.Add(Ref<IUpdateable>());
    scheduler.Remove(Ref<IDeltaUpdateable<int>>());
    EXPECT_FALSE(scheduler.Contains(Ref<IDeltaUpdateable<>>()));
    const auto seconds = Make<Recorder<float>>();
    const auto millis = Make<Recorder<int>>();
    for (const auto& add :
         std::vector<std::function<void()>>{[&] { scheduler.Add(seconds, UpdateableTimeMode{7}); },
                                            [&] { scheduler.Add(millis, UpdateableTimeIntMode{4}); },
                                            [&] { scheduler.Add(millis, UpdateableTimeIntMode{-1}); }}) {
        try {
            add();
            ADD_FAILURE() << "an unsupported clock was taken";
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Unsupported time mode.");
        }
    }
    EXPECT_FALSE(scheduler.Contains(seconds));
    EXPECT_FALSE(scheduler.Contains(millis));
    Frame();
    EXPECT_TRUE(seconds->steps.empty());
    EXPECT_TRUE(millis->steps.empty());
}

TEST_F(SchedulingTest, AFixedIntervalKeepsTheRemainderAndStandsStillOnAStoppedClock) {
    const auto fixed = Make<Recorder<float>>();
    scheduler.Add(fixed, 0.5f);
    for (int frame = 0; frame < 3; ++frame) {
        Frame(0.3f);
        EXPECT_EQ(fixed->steps.size(), frame == 0 ? 0u : 1u) << frame;
    }

    const auto paused = Make<Recorder<float>>();
    const auto everyFrame = Make<Recorder<float>>();
    scheduler.Add(paused, UpdateableTimeMode::GameTimeScaled, 0.01f);
    scheduler.Add(everyFrame, UpdateableTimeMode::GameTimeScaled);
    for (int frame = 0; frame < 3; ++frame) {
        scheduler.Update(0, 1);
    }
    EXPECT_TRUE(paused->steps.empty());
    EXPECT_THAT(everyFrame->steps, ElementsAre(0, 0, 0));
}

TEST_F(SchedulingTest, TheBacklogOfALongFrameIsPaidOffOneCallAFrame) {
    Every(Logs('x'), 0.5f);
    EXPECT_EQ(Frame(2), "x");
    for (const char* expected : {"x", "x", "x", ""}) {
        EXPECT_EQ(Frame(0.01f), expected);
    }
}

TEST_F(SchedulingTest, EachClockGivesItsOwnSteps) {
    const auto scaled = Make<Recorder<float>>(), real = Make<Recorder<float>>();
    const auto millis = Make<Recorder<int>>(), ticks = Make<Recorder<int>>();
    scheduler.Add(scaled, UpdateableTimeMode::GameTimeScaled);
    scheduler.Add(real, UpdateableTimeMode::RealTime);
    scheduler.Add(millis);
    scheduler.Add(ticks, UpdateableTimeIntMode::Ticks);

    scheduler.Update(0, 0.0166f);
    Time::SkipWallClock(3);
    scheduler.Update(0.25f, 0.0164f);

    EXPECT_THAT(scaled->steps, ElementsAre(0, 0.25f));
    EXPECT_THAT(real->steps, ElementsAre(0, 3));
    EXPECT_THAT(millis->steps, ElementsAre(17, 16));
    EXPECT_THAT(ticks->steps, ElementsAre(0, 30'000'000));
}

TEST_F(SchedulingTest, ExceptionsReachTheHookAfterThePass) {
    CompoundException::Triggered.Add(&scheduler, [&](const std::exception& thrown) { log += thrown.what(); });
    Every([] { throw IOException("!"); });
    Every(Logs('a'));
    EXPECT_EQ(Frame(), "a!");
    EXPECT_EQ(Frame(), "a!");
}

TEST_F(SchedulingTest, AnElementThatIsFreedWithoutRemovalIsDropped) {
    {
        ScheduledAction local(&scheduler, Logs('x'));
        local.Start(0);
        EXPECT_EQ(Frame(), "x");
    }
    EXPECT_EQ(Frame(), "");
}

TEST_F(SchedulingTest, TheUpdateRunnerStepsNewestFirstAndResumesAParentInThePassItsChildEnds) {
    const auto runner = Make<UpdateCoroutineRunner>(&scheduler);
    const Routine stopped = runner->StartCoroutine(Count(&log, 'a', 9));
    runner->StartCoroutine(Count(&log, 'b', 0));
    runner->StartCoroutine(YieldThenLog(&log, Count(&log, 'c', 0)));
    EXPECT_EQ(Frame(), "ba");
    runner->StopCoroutine(stopped);
    EXPECT_EQ(Frame(), "c!");

    ExpectLoggedError("[UpdateCoroutineRunner] Cannot process this yield command: Vector2");
    runner->StartCoroutine(YieldThenLog(&log, Vector2()));
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Frame(), "!");

    ImmediateCoroutineRunner().StartCoroutine(Count(&log, 'i', 2));
    EXPECT_EQ(log, "iii");
}

TEST_F(SchedulingTest, PriorityActionsRunFromTheTopWithTheDefaultHandlerBeforeEachLevel) {
    PriorityAction action;
    const Callback<> removed = Logs('r');
    action.Add(1, Logs('a'));
    action.Add(9, {&scheduler, [&] { action.Add(1, Logs('n')); }});
    action.Add(3, removed);
    action.Add(1, Logs('b'));
    action.Remove(removed);
    const PriorityAction copy = action;
    action.Add(Callback<int>(&scheduler, [&](int priority) { log += std::to_string(priority); }));

    action.Run();
    EXPECT_EQ(std::exchange(log, {}), "931ab");
    copy.Run();
    EXPECT_EQ(log, "ab");
}

TEST_F(SchedulingTest, ALevelOfRoutinesBeginsTheFrameAfterTheOneAboveHasEnded) {
    PriorityCoroutineAction action(Make<UpdateCoroutineRunner>(&scheduler));
    action.Add(1, {&scheduler, [&] { return Count(&log, 'z', 0); }});
    action.Add(2, {&scheduler, [&] { return Count(&log, 'a', 2); }});
    action.Add(2, {&scheduler, [&] { return Count(&log, 'b', 0); }});
    action.Run();
    for (const char* expected : {"ba", "a", "a", "z"}) {
        EXPECT_EQ(Frame(), expected);
    }
    EXPECT_THROW(PriorityCoroutineAction().Run(), InvalidOperationException);
}

// A plain action calls a default handler as often as it was added; a routine action keeps it once and starts its
// routine after those of the level.
TEST_F(SchedulingTest, DefaultHandlersRunAtEachLevelWithItsPriorityAndACopyHasNone) {
    PriorityAction action;
    action.Add(2, Logs('a'));
    const Callback<int> noted(&scheduler, [this](int priority) { log += std::to_string(priority); });
    action.Add(noted);
    action.Add(noted);
    action.Run();
    EXPECT_EQ(std::exchange(log, {}), "22a");
    action.Remove(noted);
    action.Run();
    EXPECT_EQ(std::exchange(log, {}), "2a");

    PriorityCoroutineAction routines(Make<UpdateCoroutineRunner>(&scheduler));
    routines.Add(5, {&scheduler, [this] { return Count(&log, 'x', 0); }});
    routines.Add(1, {&scheduler, [this] { return Count(&log, 'y', 0); }});
    const PriorityCoroutineAction copy = routines;
    const PriorityCoroutineAction::DefaultHandler level(
        &scheduler, [this](int priority) { return Count(&log, static_cast<char>('0' + priority), 0); });
    routines.Add(level);
    routines.Add(level);
    routines.Run();
    // The routines of a level are stepped from the last started to the first.
    EXPECT_EQ(Frame(), "5x");
    EXPECT_EQ(Frame(), "1y");
    copy.Run();
    EXPECT_EQ(Frame(), "x");
    EXPECT_EQ(Frame(), "y");
    routines.Remove(level);
    routines.Run();
    EXPECT_EQ(Frame(), "x");
}

TEST_F(SchedulingTest, AnActionStartedAgainRunsOnceAtItsNewIntervalUntilStopped) {
    const auto action = Every(Logs('x'));
    action->Start(2);
    EXPECT_EQ(Frame(1), "");
    EXPECT_EQ(Frame(1), "x");
    action->Stop();
    EXPECT_EQ(Frame(2), "");
    action->Start(-1);
    EXPECT_EQ(Frame(), "x") << "an interval below zero means every frame";
}

TEST_F(SchedulingTest, AStepCallbackWaitsForReadyAndForEveryStep) {
    StepCallbackBuilder builder(Logs('x'));
    builder.Add()();
    const Callback<> slow = builder.Add();
    builder.Ready();
    EXPECT_THROW(builder.Add(), InvalidOperationException);
    EXPECT_EQ(log, "");
    slow();
    slow();
    EXPECT_EQ(log, "x");
}

TEST_F(SchedulingTest, OnlyRealTimeDelaysPassAtTimeScaleZero) {
    Time::SetTimeScale(0);
    ActionDelayer::FireActionWithDelay(Logs('s'), 1, true);
    ActionDelayer::FireActionWithDelay(Logs('r'), 1);
    ActionDelayer::FireActionWithDelay(Logs('0'), 0);
    EXPECT_EQ(log, "0");
    RunSeconds(1.1f);
    EXPECT_EQ(log, "0r");
    Time::SetTimeScale(1);
    RunSeconds(1.1f);
    EXPECT_EQ(log, "0rs");
}

TEST_F(SchedulingTest, TimersAndUpdatersFollowTheTimeTheyAreGiven) {
    const auto clock = Make<GameTime>();
    clock->SetScale(0.5f);
    Timer timer(clock);
    timer.Wait(2);
    clock->Update(2);
    EXPECT_TRUE(timer.IsWaiting());
    EXPECT_EQ(timer.DeltaNormalized(), 0.5f);
    timer.IgnoreTimeScale = true;
    EXPECT_TRUE(timer.IsFinished());
    timer.Cancel();
    EXPECT_FALSE(timer.IsFinished() || timer.IsWaiting());

    ActionUpdater updater({&scheduler, [&](float) { log += 'x'; }}, 1, 0);
    for (const float step : {0.5f, 0.5f, 0.25f}) {
        updater.Update(step);
        log += '.';
    }
    EXPECT_EQ(log, "x..x.");
}

TEST_F(SchedulingTest, TasksCompleteInOrderUnlessCancelledEvenWhenTheyThrow) {
    std::latch gate(1);
    std::atomic<bool> cancelledOneRan = false;
    TaskDispatcher dispatcher;
    const auto running = Make<Task>([&] { gate.wait(); }, Logs('r'));
    const auto queued = Make<Task>([&] { cancelledOneRan = true; }, Logs('q'));
    dispatcher.Dispatch(running);
    dispatcher.Dispatch(queued);
    dispatcher.Dispatch(Make<Task>([] { throw IOException("lost"); }, Logs('a')));
    dispatcher.Dispatch(Make<Task>([] {}, Logs('b')));
    running->Cancel();
    queued->Cancel();
    gate.count_down();

    ASSERT_TRUE(RunUntilReally([&] {
        dispatcher.Update();
        return log.ends_with('b');
    }));
    EXPECT_EQ(log, "ab");
    EXPECT_FALSE(cancelledOneRan);
}

} // namespace
