#pragma once

#include "engine/core/maths/color.h"
#include "game/match3/board/contents/item_color.h"

/// How the chip colours show on screen.
namespace RealColors {

/// White for a colour that is not one of the six.
Velder::Color Get(ItemColor color);

} // namespace RealColors
