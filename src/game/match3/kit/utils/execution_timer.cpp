/*
 * Times the life of an object and logs the result from its destructor. Flash stores the time since
 * construction, and Report turns those running times into the length of each step.
 */
#include "game/match3/kit/utils/execution_timer.h"

#include "engine/core/debug.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"

namespace Ondrel::GameCore {

ExecutionTimer::ExecutionTimer(std::string title)
    : _start(Velder::Time::RealtimeSinceStartup()), _title(std::move(title)) {}

ExecutionTimer::~ExecutionTimer() {
    Velder::Debug::Log(Report());
}

void ExecutionTimer::Flash(std::string name) {
    _checkpoints.push_back({ElapsedMilliseconds(), std::move(name)});
}

double ExecutionTimer::ElapsedMilliseconds() const {
    return (Velder::Time::RealtimeSinceStartup() - _start) * 1000;
}

std::string ExecutionTimer::Report() const {
    const std::string total = Velder::ToText(ElapsedMilliseconds());
    if (_checkpoints.empty()) {
        return _title + ": " + total + " ms.";
    }
    std::string report = _title + ":\nTotal: " + total + " ms.";
    // Checkpoints at 5 and 12 ms print as 5 and 7. Time after the last one shows only in the
    // total.
    double previous = 0;
    for (std::size_t i = 0; i < _checkpoints.size(); ++i) {
        const Checkpoint& checkpoint = _checkpoints[i];
        // The number is the position among all checkpoints, so an unnamed one after a named one is
        // Checkpoint1.
        const std::string name = checkpoint.name.empty() ? "Checkpoint" + std::to_string(i) : checkpoint.name;
        report += "\n" + name + ": " + Velder::ToText(checkpoint.time - previous) + " ms.";
        previous = checkpoint.time;
    }
    return report;
}

} // namespace Ondrel::GameCore
