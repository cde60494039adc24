#pragma once

#include <functional>

/// The transfer module as a whole, for whoever runs the frames. Main thread only.
namespace Host::Transfers {

/// Requests that are sent and not yet answered. Streams do not count.
int InFlight();

/// Advances every transfer until no request is in flight, for at most that long in real time (0: just once).
/// Returns whether none is left.
bool Finish(double maxSeconds);

/// Makes runs repeatable: transfers advance only inside `Finish`, to be called between frames, and time-outs
/// follow this clock (seconds). An unset clock returns to normal running.
void RunInSteps(std::function<double()> clock);

} // namespace Host::Transfers
