#pragma once

#include <csignal>
#include <functional>
#include <string>

/// Turns what happens to the game's window into the life cycle of a phone's application. Pausing the engine, which a
/// minimised window does, is going to the background.
namespace Host::Lifecycle {

/// The preference in which platforms other than Android leave the launch text for the client.
inline constexpr const char* LaunchTextPreference = "SourceApplicationKey";

struct WindowControls {
    std::function<void()> Minimise;
    std::function<void()> Raise;
};

/// What a second copy of the game, refused the data directory, sends to the one that plays on it.
inline constexpr int ComeForwardSignal = SIGUSR1;

/// For a run with a real window. From then on links and notifications reach the desktop, a shortage of memory is
/// reported, SIGINT and SIGTERM ask for the close, and `ComeForwardSignal` brings the window to the front.
void AttachWindow(WindowControls controls);
/// Returns whether there is a window.
bool MinimiseWindow();
void RaiseWindow();

/// The link or the notification payload with which the game is opened next.
void SetLaunchText(const std::string& text);
/// Each launch text is given out once.
std::string TakeLaunchText();

void WarnOfLowMemory();

/// Asks whoever runs the frames to stop and to call `Close`.
void RequestClose();
/// Ends the run in good order: goes to the background, which saves the player's state, gives the last requests a
/// moment, announces the quit and shuts the engine down. Not to be called during a frame.
void Close();

} // namespace Host::Lifecycle
