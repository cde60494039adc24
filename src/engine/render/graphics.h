#pragma once

#include "engine/core/object.h"
#include "engine/picture/picture.h"
#include "engine/render/device/draw_state.h"

#include <span>
#include <vector>

namespace Velder {

class Camera;
class IDrawable;
class Material;
class RenderTexture;
class Texture;

struct FrameStatistics {
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0;
};

/// Draws the scene. Without a graphics context its drawing functions do nothing.
namespace Graphics {

/// Drawables that sort alike draw in the order they were added. Adding one twice adds it once.
void Add(IDrawable& drawable);
/// Must be called before the drawable is freed.
void Remove(IDrawable& drawable);

bool IsAvailable();

/// Draws every enabled camera by depth and then the overlay, into the window or into a texture of the screen's size.
/// A texture keeps what is drawn into it, as the window does or its frames are kept for it, so where the frame before
/// was drawn into the same one, only where the two may differ is drawn again. Returns false when nothing was: the
/// texture holds the last frame, and the window was given no picture if `windowShowsLastFrame`.
bool DrawFrame(const Ref<RenderTexture>& target = {}, bool windowShowsLastFrame = false);
/// Draws one camera into its target.
void DrawCamera(const Ref<Camera>& camera);
/// Draws the current frame off screen and returns it; empty without a graphics context.
Picture CaptureFrame();
/// Fills the destination, or the window when there is none, with the source put through a material.
void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Ref<Material>& material = {});

/// Has the pictures that the covered cameras would show read in the background, from the levels that they would show,
/// as a frame that drew those cameras would: for a screen that covers a scene while it loads, so that the frame which
/// first draws that scene finds its pictures on the device rather than waiting for them. Nothing is drawn, and nothing
/// is read while a scene change has yet to let go of the old scene's pictures. Where what is drawn over every camera
/// covers them all, only the cameras that it alone covers: what shows once it goes.
void ReadAheadForCoveredCameras();

/// Has the pictures that these drawables would show read in the background, from the levels that the cameras which
/// draw now would show them at, as a frame that drew them would, though they are not enabled: for what is about to
/// show at a moment no draw can tell ahead, such as the glow of a board's cells, so that the frame in which it first
/// shows neither waits for its pictures nor draws them from other levels. Nothing is drawn, and nothing is read while
/// a scene change has yet to let go of the old scene's pictures.
void ReadAheadFor(std::span<IDrawable* const> drawables);

/// Says that something which showed pictures of its own over the scene has ended, such as a cutscene: once the frame
/// after this one has been drawn, every picture from a file that it neither drew nor showed leaves the device, as at
/// a scene change, and the allocator's free pages go back. Each is read again when something shows it.
void LetGoOfPicturesLeftBehind();

/// Before this frame is drawn, has the device give up what it still holds of every picture drawn so far, which takes
/// it some milliseconds: for the frame in which a screen that stood still over the scene goes, as a loading screen,
/// so that the pictures that go a frame or two later, such as its own, leave the device at once rather than with that
/// wait in a frame that shows the scene moving.
void ReclaimBeforeThisFramesDraw();

/// Whether the device may still hold the memory of a picture that was destroyed or released, rather than let go of,
/// since it last gave up its hold on what it drew: it does so at the next change of scenes at the latest.
bool DeviceMayHoldPicturesThatWent();

/// Leaves this frame unshown, so that the screen keeps the last picture shown: for a frame that would show a change
/// half made, such as a view that is on its way in but not yet there while the view it covers has gone. Only a few
/// frames in a row are held, so that nothing can freeze the screen.
void HoldPicture();
/// Whether this frame is held, for whatever shows the frames.
bool IsPictureHeld();

/// Has the driver build its routines for these states ahead of the first draws that meet them, which would otherwise
/// wait for them, at a first start on a machine for tens of milliseconds each: after each frame is drawn, for a few
/// milliseconds but at least one state a frame, into the frame's own target with draws that touch no pixel. For
/// frames that wait for the player, whose length no one sees.
void WarmUp(std::vector<DrawState> states);
/// Drops the states that are still to be warmed, and what warming held.
void StopWarmingUp();
/// How many states are still to be warmed.
std::size_t StatesToWarm();

/// Of the last frame drawn.
const FrameStatistics& Statistics();

} // namespace Graphics
} // namespace Velder
