#pragma once

#include "engine/core/object.h"
#include "engine/scene/routine.h"
#include "game/match3/kit/grid/side.h"

#include <compare>
#include <map>
#include <vector>

class IEffect;

/// A line of a line piece: the direction it runs in, and how many lines aside from the centre one it lies.
struct SideOffset {
    Side Side = Side::Null;
    int Offset = 0;

    auto operator<=>(const SideOffset&) const = default;
};

/// The beams of a line piece's lines that still run.
using LineBeams = std::map<SideOffset, Velder::Ref<IEffect>>;

namespace LineBeamUtils {

/// The directions whose flags are set, from the top round clockwise.
std::vector<Side> SetSides(bool top, bool topRight, bool right, bool bottomRight, bool bottom, bool bottomLeft,
                           bool left, bool topLeft);
/// Turns a fresh beam along its line, starts it and keeps it under the line's key.
void Start(LineBeams& beams, SideOffset key, const Velder::Ref<IEffect>& beam);
/// Lets the beam of that line fade out, if it still runs, and forgets it.
void End(LineBeams& beams, SideOffset key);

/// Ends the beam of the owner's line after `offsetTime` steps of the line.
template <class Owner>
void EndLater(Owner& owner, SideOffset key, int offsetTime);

namespace Detail {

template <class Owner>
Velder::Routine EndAfter(Velder::Ref<Owner> owner, SideOffset key, float seconds) {
    co_yield Velder::WaitSeconds{seconds};
    End(owner->effectsDic, key);
}

} // namespace Detail

template <class Owner>
void EndLater(Owner& owner, SideOffset key, int offsetTime) {
    owner.StartRoutine(Detail::EndAfter(Velder::Ref<Owner>(&owner), key, offsetTime * 0.03f));
}

} // namespace LineBeamUtils
