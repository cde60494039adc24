#pragma once

#include "server/http/json.h"

namespace LocalServer {

class Database;
class Pushes;

/// Carries messages from player to player and keeps them until the recipient deletes them.
class MessageCenter {
public:
    MessageCenter(Database& database, Pushes& pushes);

    /// Stores the message for its destination, a user id, and pushes it there.
    void Send(std::uint64_t sender, const Json& message);
    /// The user's messages as `{"msgs": [...]}`.
    Json Messages(std::uint64_t userId);
    void Delete(std::uint64_t userId, const Json& ids);

private:
    Database& _database;
    Pushes& _pushes;
};

} // namespace LocalServer
