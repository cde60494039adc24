#pragma once

#include "server/http/json.h"

namespace LocalServer {

class Clock;
class Database;

/// Commands for a client, which ride on every packet answer until it acknowledges them.
class Pushes {
public:
    Pushes(Database& database, Clock& clock);

    /// Returns the command's id.
    std::string Add(std::uint64_t userId, const std::string& name, const Json& arguments);
    void Acknowledge(std::uint64_t userId, const std::string& commandId);
    /// The commands by id, oldest first.
    Json Pending(std::uint64_t userId);

private:
    Database& _database;
    Clock& _clock;
};

} // namespace LocalServer
