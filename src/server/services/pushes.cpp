/*
 * Holds commands for each user until the client acknowledges them. Pending reads without removing,
 * so a command whose answer was lost goes out again with the next one, and only Acknowledge ends
 * that.
 */
#include "server/services/pushes.h"

#include "server/services/clock.h"
#include "server/storage/database.h"
#include "server/storage/secrets.h"

namespace LocalServer {

Pushes::Pushes(Database& database, Clock& clock) : _database(database), _clock(clock) {
    _database.Execute("CREATE TABLE IF NOT EXISTS pushes (user TEXT, id TEXT, command TEXT, UNIQUE (user, id))");
}

std::string Pushes::Add(std::uint64_t userId, const std::string& name, const Json& arguments) {
    std::string id = NewToken();
    // The id stands in the command as well as in the row, because the client names it when it
    // acknowledges.
    const Json command = {{"cid", id}, {"cmd", name}, {"ts", _clock.Now()}, {"args", arguments}};
    _database.Execute("INSERT INTO pushes VALUES (?, ?, ?)", {userId, id, Write(command)});
    return id;
}

void Pushes::Acknowledge(std::uint64_t userId, const std::string& commandId) {
    // A repeated acknowledgement finds no row and does no harm.
    _database.Execute("DELETE FROM pushes WHERE user = ? AND id = ?", {userId, commandId});
}

Json Pushes::Pending(std::uint64_t userId) {
    Json commands = Json::object();
    for (const auto& row : _database.Query("SELECT id, command FROM pushes WHERE user = ? ORDER BY rowid", {userId})) {
        commands[row[0]] = Json::parse(row[1]);
    }
    return commands;
}

} // namespace LocalServer
