#pragma once

#include "server/http/json.h"

#include <optional>
#include <vector>

namespace LocalServer {

class Database;

/// Takes the analytics that reach the server. Nobody studies them on the player's own machine, so they are checked
/// and dropped, except that what a repeat would count twice is counted once: the end of each level attempt with the
/// level-up events of its win, and each step of a funnel. A game stopped after the server had a level's end and before
/// the answer arrived sends that end again at its next start, with its level-up events and its funnel step.
class Analytics {
public:
    explicit Analytics(Database& database);

    /// A batch of the tracker's, {"common": ..., "events": [...]}.
    Response TakeBatch(const Request& request);
    /// Events as a batch or the commands of one packet carry them, in order, each {"type", "data"}. A won level's
    /// level-up events come before its end, and are taken with the end that follows them.
    void Take(std::uint64_t userId, const std::vector<Json>& events);
    /// {"result": the counted end's result, "level_ups": the level-up events that came with it, "sent_again": how
    /// many more ends of the attempt came, with theirs}, if it had one.
    std::optional<Json> LevelEnd(std::uint64_t userId, const std::string& attempt);
    /// {"sent_again": how many more times the step came}, if the player reached it.
    std::optional<Json> FunnelStep(std::uint64_t userId, const std::string& type, const std::string& step);

private:
    void TakeLevelEnd(std::uint64_t userId, const Json& data, int levelUps);
    void TakeFunnelStep(std::uint64_t userId, const Json& data);

    Database& _database;
};

} // namespace LocalServer
