/*
 * Follows each order through two states. Validate records it as not synchronized, Synchronize
 * marks it as done, and from then on Validate only reports that.
 */
#include "server/services/purchases.h"

#include "server/storage/database.h"

namespace LocalServer {
namespace {

constexpr int OrderNotSynchronized = 264;
constexpr int OrderSynchronized = 265;
constexpr int OrderInvalid = 480;

std::string OrderId(const Request& request) {
    // The purchase data is JSON text inside JSON, hence the two parses. The handler gives every
    // refusal from in here, the parser's included, the one code for invalid orders.
    try {
        // Despite its name the field holds plain JSON.
        const Json order = ParseObject(request.Form("order_data_base64"));
        std::string id = TextMember(ParseObject(TextMember(order, "purchaseData")), "orderId");
        if (id.empty() || TextMember(order, "dataSignature").empty()) {
            throw Refusal(OrderInvalid, "The order has no id or no signature.");
        }
        return id;
    } catch (const Refusal& refusal) {
        throw Refusal(OrderInvalid, refusal.what());
    }
}

} // namespace

Purchases::Purchases(Database& database) : _database(database) {
    _database.Execute("CREATE TABLE IF NOT EXISTS orders (id TEXT PRIMARY KEY, user TEXT, synchronized INTEGER)");
}

Response Purchases::Validate(const Request& request) {
    const std::string id = OrderId(request);
    // There are three outcomes: no row for a new order, "0" for one that waits and "1" for one
    // that is done. A first validation thus answers Ok, a second one 264, and one after
    // Synchronize 265.
    const auto synchronized = _database.Value("SELECT synchronized FROM orders WHERE id = ?", {id});
    if (synchronized == "1") {
        return JsonResponse(Json::object(), OrderSynchronized);
    }
    // Finished orders have returned above, so this cannot reset one. A waiting order passes to the
    // user who validates it now.
    _database.Execute("INSERT OR REPLACE INTO orders VALUES (?, ?, 0)", {id, request.userId});
    return JsonResponse(Json::object(), synchronized ? OrderNotSynchronized : Status::Ok);
}

void Purchases::Synchronize(std::uint64_t userId, const std::string& orderId) {
    // An order that is already synchronized still matches, so repeating the command succeeds.
    if (!_database.Execute("UPDATE orders SET synchronized = 1 WHERE id = ? AND user = ?", {orderId, userId})) {
        throw Refusal(OrderInvalid, "The order was not validated for this user.");
    }
}

} // namespace LocalServer
