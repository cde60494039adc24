#pragma once

/// The clocks of the frame loop, in seconds.
namespace Velder::Time {

/// A usual display's frame.
inline constexpr float UsualFrame = 1.f / 60;

/// Scaled time since the start. It stands still while the application is paused, as the game's own time stands on
/// a phone in the background; unscaled and real time go on.
float Now();
float DeltaTime();
float SmoothDeltaTime();
float UnscaledNow();
float UnscaledDeltaTime();
float SinceSceneLoad();
int FrameCount();

float TimeScale();
/// Clamped to 0..10; takes effect with the next frame.
void SetTimeScale(float scale);
/// The most that one frame may advance scaled time by, before scaling.
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
/// The step that simulations are advised to take.
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);

/// Real time since the start; it also moves within a frame.
double RealtimeSinceStartup();
/// Seconds since 1970, UTC. It may be read from any thread.
double WallClock();

/// From now on real time and the wall clock advance by the frames' steps alone, so that a run can be repeated.
void UseSimulatedClock(double wallClock);
/// Real time and the wall clock follow the system's clocks again, as a player's do: for a test of what only a
/// player's frames do.
void UseRealClock();
bool IsSimulated();
void SkipWallClock(double seconds);
/// Scaled and unscaled time, real time when simulated, and the time since the scene loaded start from zero again,
/// as they start in a new process; the frame count and the wall clock go on. For a test that plays runs one after
/// another in one process, so that each run reads the clocks as it would alone: a clock that has run on for a while
/// rounds the moments that the game compares otherwise. Nothing may still hold a moment of the old clocks.
void RestartClocks();

/// For the frame loop and the scene loader.
void BeginFrame(float step);
void MarkSceneLoaded();

} // namespace Velder::Time
