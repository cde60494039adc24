#pragma once

#include "server/http/json.h"

namespace LocalServer {

class Database;

/// Tells the client whether an order is still to be granted, so that none is granted twice.
/// No money moves and no store signs, so an order is valid when it has an id and carries a signature.
class Purchases {
public:
    explicit Purchases(Database& database);

    Response Validate(const Request& request);
    /// Records that the client has granted a validated order.
    void Synchronize(std::uint64_t userId, const std::string& orderId);

private:
    Database& _database;
};

} // namespace LocalServer
