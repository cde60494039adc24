#pragma once

#include "engine/core/delegate.h"

class HatchingManager;

namespace Velder {
class Image;
class VelderBehaviour;
}

/// What the cells of both missions lists do alike: the tick that pops up where the button stood once the mission is
/// done, and the slide-out that makes room for the rows below.
namespace MissionCellMoves {

/// An egg is hatching or waits to be collected.
bool IsHatcheryBusy(const Velder::Ref<HatchingManager>& hatching);

/// Hides the button and the tick, then after `delay` seconds pops the tick up, taking `seconds` in all.
void PopCompletionTick(Velder::VelderBehaviour& cell, const Velder::Ref<Velder::VelderBehaviour>& button,
                       const Velder::Ref<Velder::Image>& tick, float delay, float seconds);

/// Moves the cell out of the list to its left over `seconds`, then puts it back where it stood, and `moved` follows:
/// the rows are rebuilt right after a slide-out and the cell goes on to show another mission, and a window that
/// closes as the mission ends shows the list as it stood, with no card half out at its edge.
void SlideOut(Velder::VelderBehaviour& cell, float seconds, Velder::Callback<> moved);

/// Shows the button again and hides the tick, once the cell is back. Then calls `finished`, which is left empty.
void ComeBack(const Velder::Ref<Velder::VelderBehaviour>& button, const Velder::Ref<Velder::Image>& tick,
              Velder::Callback<>& finished);

} // namespace MissionCellMoves
