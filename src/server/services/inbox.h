#pragma once

#include "server/http/json.h"

namespace LocalServer {

class Clock;
class Database;

/// The news and gifts that a player gets with the login. Changing a message that is gone does nothing.
class Inbox {
public:
    Inbox(Database& database, Clock& clock);

    void Welcome(std::uint64_t userId);
    void Add(std::uint64_t userId, const std::string& messageId, const Json& payload);
    void Remove(std::uint64_t userId, const std::string& messageId);
    void AddTag(std::uint64_t userId, const std::string& messageId, const std::string& tag);
    void RemoveTag(std::uint64_t userId, const std::string& messageId, const std::string& tag);

    Json Messages(std::uint64_t userId);

private:
    Database& _database;
    Clock& _clock;
};

} // namespace LocalServer
