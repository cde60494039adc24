#pragma once

#include "engine/core/object.h"

class Slot;

/// Where the explosions of special pieces and mixes stop: at a content that resists them.
namespace ExplosionStops {

/// The cell holds such a content, whether or not it is already breaking.
bool Holds(const Velder::Ref<Slot>& cell);
/// The cell holds such a content that still stands.
bool Stops(const Velder::Ref<Slot>& cell);

} // namespace ExplosionStops
