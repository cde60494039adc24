#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"

/// The surface the game draws on, in pixels with the origin at the bottom left. It has a size without a window too.
namespace Velder::Screen {

int Width();
int Height();
Vector2 Size();
float Aspect();
Rect SafeArea();
float Dpi();
bool IsFullScreen();

/// Asks for another resolution. It holds at once; a window follows with its next frame.
void SetResolution(int width, int height, bool fullScreen = false);
void SetDpi(float dpi);

/// Whether the display may dim and sleep while nobody touches the game: never, or as the device is set up to.
enum class SleepTimeout { NeverSleep, SystemSetting };
SleepTimeout GetSleepTimeout();
/// A window follows with its next frame.
void SetSleepTimeout(SleepTimeout timeout);

} // namespace Velder::Screen
