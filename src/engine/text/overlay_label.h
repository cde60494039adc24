#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/text/text_style.h"

namespace Velder {

/// Shows a text over everything else, for the current frame only. The area is in screen pixels.
void DrawOverlayLabel(const Rect& area, std::string text, const TextStyle& style);

} // namespace Velder
