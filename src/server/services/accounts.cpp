/*
 * Keeps users, tokens and sessions in three tables that the constructor creates where they are
 * missing. Security tokens and session ids are stored only as digests, so a check digests what the
 * client sent and looks for a match. Sessions opened while holding is on live in memory instead,
 * and a check accepts one found in either place. Saving a state or choosing a variant only updates
 * an existing row, so the user has to be registered first.
 */
#include "server/services/accounts.h"

#include "server/storage/database.h"
#include "server/storage/secrets.h"

namespace LocalServer {

Accounts::Accounts(Database& database) : _database(database) {
    _database.Execute("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, state TEXT, variant TEXT)");
    // Databases from before players kept their map lack its column.
    if (!_database.Value("SELECT 1 FROM pragma_table_info('users') WHERE name = 'variant'")) {
        _database.Execute("ALTER TABLE users ADD COLUMN variant TEXT");
    }
    _database.Execute("CREATE TABLE IF NOT EXISTS tokens (user TEXT, digest TEXT, PRIMARY KEY (user, digest))");
    _database.Execute("CREATE TABLE IF NOT EXISTS sessions (user TEXT, kind TEXT, digest TEXT, "
                      "PRIMARY KEY (user, kind))");
}

bool Accounts::Register(std::uint64_t userId) {
    // A known id is ignored, so registering again leaves the user's state and variant as they are.
    return _database.Execute("INSERT OR IGNORE INTO users (id) VALUES (?)", {userId});
}

bool Accounts::Exists(std::uint64_t userId) {
    return _database.Value("SELECT 1 FROM users WHERE id = ?", {userId}).has_value();
}

void Accounts::ChooseVariant(std::uint64_t userId, const std::string& variant) {
    // The NULL test sits in the update itself, so the first choice stays: once "a" is stored,
    // choosing "b" changes no row.
    _database.Execute("UPDATE users SET variant = ? WHERE id = ? AND variant IS NULL", {variant, userId});
}

std::optional<std::string> Accounts::Variant(std::uint64_t userId) {
    return _database.Value("SELECT variant FROM users WHERE id = ? AND variant IS NOT NULL", {userId});
}

void Accounts::AllowToken(std::uint64_t userId, const std::string& securityToken) {
    _database.Execute("INSERT OR IGNORE INTO tokens VALUES (?, ?)", {userId, Digest(securityToken)});
}

void Accounts::RequireToken(std::uint64_t userId, const std::string& securityToken) {
    if (!_database.Value("SELECT 1 FROM tokens WHERE user = ? AND digest = ?", {userId, Digest(securityToken)})) {
        throw Refusal(Status::InvalidSecurityToken, "The security token is not this user's.");
    }
}

std::string Accounts::OpenSession(std::uint64_t userId, SessionKind kind) {
    std::string sessionId = NewToken();
    const std::string kindName = kind == SessionKind::Player ? "player" : "support";
    if (_holdingSessions) {
        _heldSessions[{userId, kindName}] = Digest(sessionId);
        return sessionId;
    }
    // The primary key is the user and the kind, so the new row displaces the earlier session of
    // that kind and leaves the other kind's open.
    _database.Execute("INSERT OR REPLACE INTO sessions VALUES (?, ?, ?)", {userId, kindName, Digest(sessionId)});
    // Dropped only once the row is written, so that if the write throws, the held session still
    // counts.
    _heldSessions.erase({userId, kindName});
    return sessionId;
}

void Accounts::RequireSession(std::uint64_t userId, const std::string& sessionId) {
    const std::string digest = Digest(sessionId);
    if (_database.Value("SELECT 1 FROM sessions WHERE user = ? AND digest = ?", {userId, digest})) {
        return;
    }
    // The map is keyed by user and kind, but a session of either kind will do here, so only the
    // user and the digest are compared.
    for (const auto& [owner, held] : _heldSessions) {
        if (owner.first == userId && held == digest) {
            return;
        }
    }
    throw Refusal(Status::InvalidSession, "The session is not open.");
}

void Accounts::EndSessions() {
    _database.Execute("DELETE FROM sessions");
    _heldSessions.clear();
}

std::optional<Json> Accounts::State(std::uint64_t userId) {
    const auto text = _database.Value("SELECT state FROM users WHERE id = ? AND state IS NOT NULL", {userId});
    if (!text) {
        return std::nullopt;
    }
    return std::make_optional<Json>(Json::parse(*text));
}

void Accounts::SaveState(std::uint64_t userId, const Json& state) {
    _database.Execute("UPDATE users SET state = ? WHERE id = ?", {Write(state), userId});
}

} // namespace LocalServer
