#pragma once

#include "engine/core/object.h"

class BoosterItem;

namespace Testing {

/// Three colour bombs for 250 coins, with the name, description and picture that the shop gives them.
Velder::Ref<BoosterItem> ColourBombOffer();

} // namespace Testing
