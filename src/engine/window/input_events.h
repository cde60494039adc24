#pragma once

#include "engine/core/maths/vector.h"

union SDL_Event;

namespace Velder {

class InputQueue;

/// Hands a mouse, keyboard or touch event to the queue, and ignores any other. `windowSize` is in the window system's
/// own units, which on a dense display are larger than pixels.
void QueueInputEvent(const SDL_Event& event, Vector2 windowSize, InputQueue& queue);

} // namespace Velder
