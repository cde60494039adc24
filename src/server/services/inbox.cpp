/*
 * Keeps each user's messages in one table and their tags in another, matched by user and message
 * id. The constructor creates both tables, so the statements of the other methods find them in
 * place. Changes go straight to the database and Messages builds its list anew on each call, so
 * the object itself caches nothing.
 */
#include "server/services/inbox.h"

#include "server/services/clock.h"
#include "server/storage/database.h"

namespace LocalServer {
namespace {

constexpr int WelcomeCoins = 200;

} // namespace

Inbox::Inbox(Database& database, Clock& clock) : _database(database), _clock(clock) {
    _database.Execute("CREATE TABLE IF NOT EXISTS inbox (user TEXT, id TEXT, created INTEGER, payload TEXT, "
                      "UNIQUE (user, id))");
    _database.Execute("CREATE TABLE IF NOT EXISTS inbox_tags (user TEXT, id TEXT, tag TEXT, UNIQUE (user, id, tag))");
}

void Inbox::Welcome(std::uint64_t userId) {
    Add(userId, "welcome",
        {{"message_type", "Rewards"},
         {"subject_key", "LID_WELCOME_GIFT_HEADER"},
         {"body_key", "LID_WELCOME_GIFT_BODY"},
         {"button_key", "LID_WELCOME_GIFT_BUTTON"},
         {"icon", "Icons/gift"},
         {"rewards", {{"c", WelcomeCoins}}}});
}

void Inbox::Add(std::uint64_t userId, const std::string& messageId, const Json& payload) {
    // An id that the user already has is replaced: payload and creation time are new, and the
    // fresh row moves the message to the end of the list. Its tags stay, as they live in the other
    // table.
    _database.Execute("INSERT OR REPLACE INTO inbox VALUES (?, ?, ?, ?)",
                      {userId, messageId, _clock.Now(), Write(payload)});
}

void Inbox::Remove(std::uint64_t userId, const std::string& messageId) {
    _database.Execute("DELETE FROM inbox WHERE user = ? AND id = ?", {userId, messageId});
    // Without this, a later message with the same id would inherit the tags.
    _database.Execute("DELETE FROM inbox_tags WHERE user = ? AND id = ?", {userId, messageId});
}

void Inbox::AddTag(std::uint64_t userId, const std::string& messageId, const std::string& tag) {
    // Selecting from the inbox ties the tag to an existing message: if it is gone, the select
    // gives no row and nothing is inserted. A repeated tag meets the unique constraint and is
    // ignored.
    _database.Execute("INSERT OR IGNORE INTO inbox_tags SELECT user, id, ? FROM inbox WHERE user = ? AND id = ?",
                      {tag, userId, messageId});
}

void Inbox::RemoveTag(std::uint64_t userId, const std::string& messageId, const std::string& tag) {
    _database.Execute("DELETE FROM inbox_tags WHERE user = ? AND id = ? AND tag = ?", {userId, messageId, tag});
}

Json Inbox::Messages(std::uint64_t userId) {
    Json messages = Json::array();
    for (const auto& row :
         _database.Query("SELECT id, created, payload FROM inbox WHERE user = ? ORDER BY rowid", {userId})) {
        Json tags = Json::array();
        for (const auto& tag :
             _database.Query("SELECT tag FROM inbox_tags WHERE user = ? AND id = ? ORDER BY rowid", {userId, row[0]})) {
            tags.push_back(tag[0]);
        }
        // Columns arrive as text, so the time is turned back into a number and the payload into
        // nested JSON.
        messages.push_back({{"message_id", row[0]},
                            {"creation_ts", std::stoll(row[1])},
                            {"tags", std::move(tags)},
                            {"payload", Json::parse(row[2])}});
    }
    return messages;
}

} // namespace LocalServer
