#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/scene/frame_loop.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

using FrameWaitTest = Testing::EngineTest;

// In the foreground only the frame rate holds frames back. In the background the host sleeps out the rest of a
// longer frame as well, unless the system wakes it, and a frame that took longer than either waits for nothing.
TEST_F(FrameWaitTest, InTheBackgroundTheHostWaitsOutALongerFrameThatAnEventCutsShort) {
    const double rate = 1.0 / 60;
    const struct {
        bool away;
        double spent;
        double sleep;
        double untilEvent;
    } cases[] = {
        {false, 0.004, rate - 0.004, 0},
        {false, 0.5, 0, 0},
        {true, 0.004, rate - 0.004, FrameLoop::BackgroundFrame - rate},
        {true, 0.03, 0, FrameLoop::BackgroundFrame - 0.03},
        {true, 0.25, 0, 0},
    };
    for (const auto& each : cases) {
        Application::SetPaused(each.away);
        const FrameLoop::FrameWait wait = FrameLoop::WaitAfterFrame(each.spent, rate);
        EXPECT_NEAR(wait.sleep, each.sleep, 1e-9) << each.away << " " << each.spent;
        EXPECT_NEAR(wait.untilEvent, each.untilEvent, 1e-9) << each.away << " " << each.spent;
    }
    Application::SetPaused(false);
    EXPECT_EQ(FrameLoop::WaitAfterFrame(0, rate).untilEvent, 0);
}

// A host that waits for the system's events in the background begins the first frame back with a step that holds the
// last of that wait. Real time counts all of it, and the game's own time no more than a frame like the last one shown.
TEST_F(FrameWaitTest, TheFirstFrameBackCountsNoneOfTheTimeAwayInTheGamesOwnTime) {
    const float shown = 1.0f / 60;
    FrameLoop::RunFrame(shown);
    Application::SetPaused(true);
    FrameLoop::RunFrame(0.1f);
    const float gameTime = Time::Now();
    const float realTime = Time::UnscaledNow();
    Application::SetPaused(false);
    FrameLoop::RunFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), shown);
    EXPECT_FLOAT_EQ(Time::Now() - gameTime, shown);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::UnscaledNow() - realTime, 0.1f);

    // A quick return counts its own step, and the frames after it theirs, up to the longest frame that time allows.
    Application::SetPaused(true);
    FrameLoop::RunFrame(0.1f);
    Application::SetPaused(false);
    FrameLoop::RunFrame(0.004f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.004f);
    FrameLoop::RunFrame(0.05f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    FrameLoop::RunFrame(1.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
}

// A test that plays runs one after another starts each from clocks at zero, as a process of its own would: the game's
// time, real time and the time since the scene loaded, with the first frame counting its own step even when the run
// before ended in the background. Frames keep their numbers.
TEST_F(FrameWaitTest, RestartedClocksReadAsANewProcessAndTheFramesCountOn) {
    FrameLoop::RunFrame(1.0f / 60);
    Time::MarkSceneLoaded();
    FrameLoop::RunFrame(1.0f / 30);
    Application::SetPaused(true);
    FrameLoop::RunFrame(0.1f);
    const int frames = Time::FrameCount();
    const double wallClock = Time::WallClock();
    Time::RestartClocks();
    Application::SetPaused(false);
    EXPECT_EQ(Time::Now(), 0);
    EXPECT_EQ(Time::UnscaledNow(), 0);
    EXPECT_EQ(Time::RealtimeSinceStartup(), 0);
    EXPECT_EQ(Time::SinceSceneLoad(), 0);
    FrameLoop::RunFrame(0.05f);
    EXPECT_EQ(Time::FrameCount(), frames + 1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::Now(), 0.05f);
    EXPECT_FLOAT_EQ(Time::SinceSceneLoad(), 0.05f);
    EXPECT_NEAR(Time::WallClock() - wallClock, 0.05, 1e-6);
}

} // namespace
