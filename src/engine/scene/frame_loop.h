#pragma once

#include "engine/core/event.h"

namespace Velder {

class VelderEntity;

/// The moments of a frame at which the engine's modules and the host work, in their order.
enum class FramePhase {
    /// Window events and input devices, native messages, scene changes. Start hooks and updates follow.
    Begin,
    /// After the updates and the routines.
    AfterUpdate,
    /// Tweens, clips and timelines. Late updates follow.
    Animate,
    /// Whatever must see the frame's final placements: layout, particles, trails, sound.
    Layout,
    /// Routines that wait for the end of the frame follow, then deferred destruction.
    Render,
    End,
};

/// Runs the application one frame at a time, with or without a window.
namespace FrameLoop {

/// `step` is the real time since the last frame, in seconds.
void RunFrame(float step);

/// In the background nothing is drawn and the game's own time stands, but what runs on real time (saving, sending,
/// the tracker) still needs frames: this often is enough for them, and lets the program sleep in between.
inline constexpr double BackgroundFrame = 0.1;

/// How a host that runs frames in real time waits between two of them, in seconds from the end of a frame.
struct FrameWait {
    /// Waited out in any case, so that no frame comes sooner than the frame rate allows.
    double sleep = 0;
    /// Then waited for the system's next event, which ends it at once: only in the background, so that a window the
    /// player brings back is drawn in the next frame.
    double untilEvent = 0;
};

/// The wait after a frame that took `spent` seconds, where the frame rate allows one every `shortestFrame` seconds.
FrameWait WaitAfterFrame(double spent, double shortestFrame);

/// Raises the quit hooks, destroys the scenes' entities and then those kept across scenes, and saves the preferences.
void Shutdown();

/// What a listener throws is logged, and the frame goes on. It may be used during static initialisation.
Event<>& On(FramePhase phase);

/// For the renderer: the camera hooks of one entity's components, and the gizmo hooks of all.
void RaisePreRender(VelderEntity& camera);
void RaisePostRender(VelderEntity& camera);
void RaiseDrawGizmos();

} // namespace FrameLoop
} // namespace Velder
