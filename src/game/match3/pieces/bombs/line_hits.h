#pragma once

#include "engine/core/object.h"
#include "game/match3/kit/grid/int2.h"

#include <vector>

class Slot;

/// How the pieces that clear lines hit the cells they have traced.
namespace LineHits {

/// Each cell once, in the order first met, without the empty entries.
std::vector<Velder::Ref<Slot>> Distinct(const std::vector<Velder::Ref<Slot>>& cells);
/// Hits the active cells in one go, the nearest to the centre first; each breaks 0.03 s later for every step of its
/// distance. The cells share one context, whose delay each hit reads as it arrives. Wide lines push harder.
void HitOutwards(int2 centre, const Velder::Ref<Slot>& hitter, std::vector<Velder::Ref<Slot>> cells, bool wide);

} // namespace LineHits
