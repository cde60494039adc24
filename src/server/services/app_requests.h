#pragma once

#include "server/http/json.h"

namespace LocalServer {

class Database;
class Links;

/// Keeps the requests that players send each other until the recipient deletes them.
class AppRequests {
public:
    AppRequests(Database& database, Links& links);

    Response Serve(const Request& request);

private:
    void Send(std::uint64_t sender, const Json& appRequest);
    Json Received(std::uint64_t userId);
    void Delete(std::uint64_t userId, const std::string& commaSeparatedIds);

    Database& _database;
    Links& _links;
};

} // namespace LocalServer
