/*
 * Stores one row for each recipient of a request and serves those rows by HTTP method: POST adds
 * them, GET lists the user's own and DELETE removes them by id. Reading leaves the rows in place,
 * so a client gets the same requests again until it deletes them.
 */
#include "server/services/app_requests.h"

#include "server/services/links.h"
#include "server/storage/database.h"

#include <sstream>

namespace LocalServer {

AppRequests::AppRequests(Database& database, Links& links) : _database(database), _links(links) {
    // AUTOINCREMENT keeps SQLite from giving a deleted row's id to a later one, so a repeated
    // DELETE cannot remove a newer request.
    _database.Execute("CREATE TABLE IF NOT EXISTS app_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT, "
                      "sender TEXT, type TEXT)");
}

Response AppRequests::Serve(const Request& request) {
    if (request.method == "GET") {
        return JsonResponse(Received(request.userId));
    }
    if (request.method == "POST") {
        Send(request.userId, ParseObject(request.body));
    } else if (request.method == "DELETE") {
        Delete(request.userId, request.Query("request_ids"));
    } else {
        throw Refusal(Status::MethodNotAllowed, "This path takes GET, POST or DELETE.");
    }
    return JsonResponse(Json::object());
}

void AppRequests::Send(std::uint64_t sender, const Json& appRequest) {
    const std::string type = TextMember(appRequest, "type");
    for (const std::uint64_t recipient : _links.Resolve(Member(appRequest, "to"))) {
        _database.Execute("INSERT INTO app_requests (user, sender, type) VALUES (?, ?, ?)", {recipient, sender, type});
    }
}

Json AppRequests::Received(std::uint64_t userId) {
    Json received = Json::object();
    for (const auto& row :
         _database.Query("SELECT id, type, sender FROM app_requests WHERE user = ? ORDER BY id", {userId})) {
        // The row id becomes the member's name, which is what the client sends back in
        // request_ids.
        received[row[0]] = {{"type", row[1]}, {"from", row[2]}};
    }
    return received;
}

void AppRequests::Delete(std::uint64_t userId, const std::string& commaSeparatedIds) {
    std::istringstream ids(commaSeparatedIds);
    for (std::string id; std::getline(ids, id, ',');) {
        // "3,5" runs two deletes. The user is matched as well as the id, so another player's
        // request stays, and an id that matches nothing is passed over.
        _database.Execute("DELETE FROM app_requests WHERE user = ? AND id = ?", {userId, id});
    }
}

} // namespace LocalServer
