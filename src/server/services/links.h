#pragma once

#include "server/http/json.h"

namespace LocalServer {

class Accounts;
class Database;

/// Ties social accounts to users: each account to one user, and each user to one account of a provider.
class Links {
public:
    Links(Database& database, Accounts& accounts);

    /// Links the account, or asks the player to decide when that would undo another link.
    Response Link(const Request& request);
    Response Confirm(const Request& request);
    /// Answers with the users behind the ids of the request.
    Response Map(const Request& request);

    void Attach(std::uint64_t userId, const std::string& provider, const std::string& externalId);
    /// The users behind an object of providers, each with its list of ids. Unknown ids are left out.
    std::vector<std::uint64_t> Resolve(const Json& groupedIds);
    Json UserDocument(std::uint64_t userId);

private:
    std::uint64_t Owner(const std::string& provider, const std::string& externalId);

    Database& _database;
    Accounts& _accounts;
};

} // namespace LocalServer
