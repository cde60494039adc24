/*
 * Drives the host's part of every frame and passes pause, memory and close events on to the
 * Android and iOS sides. The hooks are subscribed during static initialisation; AttachWindow adds
 * what only a run with a window needs. Signal handlers merely set flags, which the next frame acts
 * on. RequestClose only asks for the end, and Close then pauses, finishes the requests and shuts
 * the engine down, in that order.
 */
#include "host/lifecycle/lifecycle.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/scene/frame_loop.h"
#include "host/android/activity.h"
#include "host/android/ui_thread.h"
#include "host/crash/crash_entries.h"
#include "host/desktop/desktop.h"
#include "host/dialog/dialog_view.h"
#include "host/ios/ios_lifecycle.h"
#include "host/machine/machine.h"
#include "host/messages/native_messages.h"
#include "host/notifications/notifications.h"
#include "host/transfer/transfers.h"

#include <chrono>
#include <csignal>

using namespace Velder;

namespace Host::Lifecycle {
namespace {

constexpr std::chrono::duration<double> LastRequestsPatience{2};
constexpr double MemoryCheckInterval = 5;
constexpr std::uint64_t LowMemoryBytes = 128 * 1024 * 1024;

WindowControls window;
std::string launchText;
// A signal handler may interrupt any code, so it does no more than write a flag of this type.
volatile std::sig_atomic_t closeSignalled = 0;
volatile std::sig_atomic_t comeForwardSignalled = 0;
double nextMemoryCheck = 0;
bool memoryIsLow = false;

// Coming back mirrors going away: paused then stopped, started then resumed.
void OnPauseChanged(bool paused) {
    if (paused) {
        Activity::NotifyPaused();
        Activity::NotifyStopped();
        IosLifecycle::NotifyBackground();
    } else {
        Activity::NotifyStarted();
        Activity::NotifyResumed();
        IosLifecycle::NotifyForeground();
    }
}

void WatchMemory() {
    if (Time::RealtimeSinceStartup() < nextMemoryCheck) {
        return;
    }
    nextMemoryCheck = Time::RealtimeSinceStartup() + MemoryCheckInterval;
    const Machine::Capacity memory = Machine::Memory();
    // Warns only on the change from enough to low, not at every check while memory stays low. A
    // total of 0 means that the figures could not be read, which does not count as low.
    const bool wasLow = std::exchange(memoryIsLow, memory.Total != 0 && memory.Free < LowMemoryBytes);
    if (memoryIsLow && !wasLow) {
        WarnOfLowMemory();
    }
}

void OnFrameBegin() {
    // Added to this phase only now, behind the input devices, which were subscribed after the host.
    [[maybe_unused]] static const bool backKeyHooked = [] {
        FrameLoop::On(FramePhase::Begin).Add(&DialogView::TakeBackKey);
        return true;
    }();
    // This flag stays set, so the request is repeated each frame until the run ends.
    if (closeSignalled) {
        RequestClose();
    }
    if (comeForwardSignalled) {
        // Cleared before the window is raised, so a signal that arrives meanwhile is seen in the
        // next frame.
        comeForwardSignalled = 0;
        RaiseWindow();
    }
    // Runs before the delivery below, so messages that these tasks send still arrive in this
    // frame.
    UiThread::RunPending();
    Desktop::ReapEnded();
    NativeMessages::Deliver();
    Notifications::DeliverDue();
    DialogView::ShowTopDialog();
}

void OnMessageLogged(const std::string& message, const std::string&, LogType) {
    RememberLogLine(message);
}

/// The client sends one request at a time, and it takes a frame to start the next.
void FinishLastRequests() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + LastRequestsPatience;
    const auto secondsLeft = [deadline] { return std::chrono::duration<double>(deadline - Clock::now()).count(); };
    constexpr int QuietFramesNeeded = 2;
    // One quiet frame may just be the gap between two requests, so two in a row are needed, and a
    // request in flight starts the count again. The deadline bounds the whole loop: after 1.5
    // seconds, Finish is given at most the remaining 0.5.
    for (int quietFrames = 0; quietFrames < QuietFramesNeeded && secondsLeft() > 0;) {
        quietFrames = Transfers::InFlight() == 0 ? quietFrames + 1 : 0;
        Transfers::Finish(secondsLeft());
        FrameLoop::RunFrame(0);
    }
}

// Subscribes in its constructor, so that a global object does it before main begins.
struct EngineHooks {
    EngineHooks() {
        Application::PauseChanged().Add(&OnPauseChanged);
        FrameLoop::On(FramePhase::Begin).Add(&OnFrameBegin);
        Debug::MessageLogged().Add(&OnMessageLogged);
    }
};

// The host subscribes before everybody else: as on a phone, the platform's callbacks precede the engine's pause hooks.
[[gnu::init_priority(200)]] const EngineHooks engineHooks;

} // namespace

void AttachWindow(WindowControls controls) {
    window = std::move(controls);
    Desktop::SetEnabled(true);
    FrameLoop::On(FramePhase::Begin).Add(&WatchMemory);
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, [](int) { closeSignalled = 1; });
    }
    std::signal(ComeForwardSignal, [](int) { comeForwardSignalled = 1; });
}

bool MinimiseWindow() {
    if (!window.Minimise) {
        return false;
    }
    window.Minimise();
    return true;
}

void RaiseWindow() {
    if (window.Raise) {
        window.Raise();
    }
}

void SetLaunchText(const std::string& text) {
    // On Android the text waits in memory and an empty one replaces the old. Elsewhere it goes
    // into the preferences and an empty one changes nothing.
    if (Application::Settings().platform == RuntimePlatform::Android) {
        launchText = text;
    } else if (!text.empty()) {
        Preferences::SetString(LaunchTextPreference, text);
    }
}

std::string TakeLaunchText() {
    return std::exchange(launchText, {});
}

void WarnOfLowMemory() {
    Activity::NotifyTrimMemory(Activity::TrimMemoryComplete);
    IosLifecycle::NotifyMemoryWarning();
}

void RequestClose() {
    Application::Quit();
}

void Close() {
    // A minimised game is already paused and must not be sent to the background twice. Pausing
    // comes before the last requests because it may start some.
    if (!Application::IsPaused()) {
        Application::SetPaused(true);
    }
    FinishLastRequests();
    FrameLoop::Shutdown();
}

} // namespace Host::Lifecycle
