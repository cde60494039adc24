#pragma once

#include "server/http/json.h"

#include <optional>

namespace LocalServer {

class Database;

/// Takes the analytics that reach the server. Nobody studies them on the player's own machine, so they are checked
/// and dropped, except that the end of each level attempt is counted once: a game stopped after the server had its end
/// and before the answer arrived sends that end again at its next start.
class Analytics {
public:
    explicit Analytics(Database& database);

    /// A batch of the tracker's, {"common": ..., "events": [...]}.
    Response TakeBatch(const Request& request);
    /// One event as a command carries it: {"type", "data"}.
    void Take(std::uint64_t userId, const Json& event);
    /// {"result": the counted end's result, "sent_again": how many more ends of the attempt came}, if it had one.
    std::optional<Json> LevelEnd(std::uint64_t userId, const std::string& attempt);

private:
    Database& _database;
};

} // namespace LocalServer
