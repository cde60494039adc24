#pragma once

struct SDL_Window;

namespace Velder {

/// What the desktop shows of a window that the game is not drawing into. An X server keeps no picture of a window
/// that is unmapped, and one mapped again shows empty until the game's next frame is drawn; a picture left with the
/// server as the window's background is painted by the server itself the moment the window is mapped. Other desktops
/// keep what a window showed, and there these do nothing.
namespace DesktopPicture {

/// Leaves the frame as it stands now for the server to show when the window is mapped again.
void Leave(SDL_Window* window);
/// Takes it back, once the window shows its own frames again, so that the server paints nothing over them.
void TakeBack(SDL_Window* window);

} // namespace DesktopPicture
} // namespace Velder
