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
