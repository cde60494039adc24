#pragma once

#include <string>

/// Drawing with no window and no display.
namespace Velder::OffscreenContext {

/// Makes a graphics context unless there is one already. Throws when the machine cannot provide one.
void Ensure();
/// Gives up the context that `Ensure` made, if it made one.
void Release();

} // namespace Velder::OffscreenContext

namespace Velder {

/// Draws the current frame off screen, in the window's context if there is one, and writes it as a PNG file.
/// Throws when it cannot.
void SaveScreenshot(const std::string& path);

} // namespace Velder
