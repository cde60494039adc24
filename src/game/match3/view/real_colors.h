#pragma once

#include "engine/core/maths/color.h"
#include "game/match3/board/contents/item_color.h"
#include "game/meta/model/element.h"

/// How the chip colours show on screen, and the dragon element that each stands for.
namespace RealColors {

/// White for a colour that is not one of the six.
Velder::Color Get(ItemColor color);
/// Fire for a colour that is not one of the six.
Element GetElement(ItemColor color);

} // namespace RealColors
