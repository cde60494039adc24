/*
 * Stores messages between players under the recipient and queues a push for each new one. The row
 * and the push hold the same document, but live apart: Delete removes the row only, while the push
 * waits for its own acknowledgement.
 */
#include "server/services/message_center.h"

#include "server/services/pushes.h"
#include "server/storage/database.h"

namespace LocalServer {

MessageCenter::MessageCenter(Database& database, Pushes& pushes) : _database(database), _pushes(pushes) {
    _database.Execute("CREATE TABLE IF NOT EXISTS messages (user TEXT, id TEXT, message TEXT, UNIQUE (user, id))");
}

void MessageCenter::Send(std::uint64_t sender, const Json& message) {
    const std::uint64_t recipient = ParseUserId(TextMember(message, "destination"));
    if (recipient == 0) {
        throw Refusal(Status::BadRequest, "The destination is not a user id.");
    }
    const std::string id = TextMember(message, "id");
    const Json& origin = Member(message, "origin");
    // The document is built anew, so members not named here are dropped. The origin's type and id
    // are set here, whatever the message claims; only name and icon are taken from it.
    const Json delivered = {{"id", id},
                            {"type", Member(message, "type")},
                            {"origin",
                             {{"type", "user"},
                              {"id", std::to_string(sender)},
                              {"name", Member(origin, "name")},
                              {"icon", Member(origin, "icon")}}},
                            {"params", Member(message, "params")}};
    // A message sent again meets the unique constraint, no row is inserted, and the recipient gets
    // no second push.
    if (_database.Execute("INSERT OR IGNORE INTO messages VALUES (?, ?, ?)", {recipient, id, Write(delivered)})) {
        _pushes.Add(recipient, "messages.new", {{"msgs", Json::array({delivered})}});
    }
}

Json MessageCenter::Messages(std::uint64_t userId) {
    Json messages = Json::array();
    for (const auto& row : _database.Query("SELECT message FROM messages WHERE user = ? ORDER BY rowid", {userId})) {
        messages.push_back(Json::parse(row[0]));
    }
    return {{"msgs", std::move(messages)}};
}

void MessageCenter::Delete(std::uint64_t userId, const Json& ids) {
    for (const Json& id : ids) {
        // The user in the condition limits the deletion to the caller's own messages. An id that
        // is already gone matches nothing.
        _database.Execute("DELETE FROM messages WHERE user = ? AND id = ?", {userId, AsText(id)});
    }
}

} // namespace LocalServer
