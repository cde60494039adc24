#include "engine/core/time.h"

#include "engine/core/application.h"
#include "engine/core/maths/maths.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Velder::Time {

namespace {

struct Clocks {
    double now = 0;
    double unscaledNow = 0;
    double sceneLoadedAt = 0;
    float delta = 0;
    float smoothDelta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    float maximumDelta = 1.f / 3;
    /// The step of the last frame that the application was not paused in, a usual display's frame until there is
    /// one.
    float lastShownStep = UsualFrame;
    bool pausedLastFrame = false;
    float fixedDelta = 0.02f;
    int frameCount = 0;
    std::atomic<bool> simulated = false;
    /// The whole wall clock when it is simulated, else what has been skipped.
    std::atomic<double> wallOffset = 0;
};

constinit Clocks clocks;

template <class Duration>
double ToSeconds(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

} // namespace

float Now() {
    return static_cast<float>(clocks.now);
}

float DeltaTime() {
    return clocks.delta;
}

float SmoothDeltaTime() {
    return clocks.smoothDelta;
}

float UnscaledNow() {
    return static_cast<float>(clocks.unscaledNow);
}

float UnscaledDeltaTime() {
    return clocks.unscaledDelta;
}

float SinceSceneLoad() {
    return static_cast<float>(clocks.now - clocks.sceneLoadedAt);
}

int FrameCount() {
    return clocks.frameCount;
}

float TimeScale() {
    return clocks.scale;
}

void SetTimeScale(float scale) {
    clocks.scale = Maths::Clamp(scale, 0.f, 10.f);
}

float MaximumDeltaTime() {
    return clocks.maximumDelta;
}

void SetMaximumDeltaTime(float seconds) {
    clocks.maximumDelta = seconds;
}

float FixedDeltaTime() {
    return clocks.fixedDelta;
}

void SetFixedDeltaTime(float seconds) {
    clocks.fixedDelta = seconds;
}

double RealtimeSinceStartup() {
    static const auto startup = std::chrono::steady_clock::now();
    return clocks.simulated ? clocks.unscaledNow : ToSeconds(std::chrono::steady_clock::now() - startup);
}

double WallClock() {
    return clocks.wallOffset + (clocks.simulated ? 0 : ToSeconds(std::chrono::system_clock::now().time_since_epoch()));
}

void UseSimulatedClock(double wallClock) {
    clocks.wallOffset = wallClock;
    clocks.simulated = true;
}

void UseRealClock() {
    clocks.wallOffset = 0;
    clocks.simulated = false;
}

bool IsSimulated() {
    return clocks.simulated;
}

void SkipWallClock(double seconds) {
    clocks.wallOffset += seconds;
}

void RestartClocks() {
    clocks.now = 0;
    clocks.unscaledNow = 0;
    clocks.sceneLoadedAt = 0;
    clocks.delta = 0;
    clocks.smoothDelta = 0;
    clocks.unscaledDelta = 0;
    clocks.lastShownStep = UsualFrame;
    clocks.pausedLastFrame = false;
}

void BeginFrame(float step) {
    clocks.unscaledDelta = step;
    clocks.unscaledNow += step;
    // A phone gives the game no frames in the background, so what plays on the game's own time (tweens, timed
    // waits, animations, a level's clock) stands there until it comes back; what counts real time goes on.
    // The first frame back began there too: its step holds the last stretch of the time away, which counts as no more
    // than a frame like the last one shown.
    const bool paused = Application::IsPaused();
    if (!paused) {
        clocks.lastShownStep = clocks.pausedLastFrame ? std::min(step, clocks.lastShownStep) : step;
    }
    clocks.pausedLastFrame = paused;
    clocks.delta = paused ? 0 : std::min(clocks.lastShownStep, clocks.maximumDelta) * clocks.scale;
    clocks.now += clocks.delta;
    clocks.smoothDelta = Maths::Lerp(clocks.smoothDelta, clocks.delta, clocks.frameCount == 0 ? 1 : 0.2f);
    ++clocks.frameCount;
    if (clocks.simulated) {
        SkipWallClock(step);
    }
}

void MarkSceneLoaded() {
    clocks.sceneLoadedAt = clocks.now;
}

} // namespace Velder::Time
