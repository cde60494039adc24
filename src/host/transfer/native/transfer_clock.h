#pragma once

#include <functional>

/// The clock that time-outs are measured by, in seconds.
namespace Host::TransferClock {

double Now();
double Real();
void Replace(std::function<double()> clock);
bool IsReplaced();

} // namespace Host::TransferClock
