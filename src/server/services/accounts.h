#pragma once

#include "server/http/json.h"

#include <map>
#include <optional>
#include <utility>

namespace LocalServer {

class Database;

/// The users, the device tokens that open their accounts, their sessions and their saved state.
class Accounts {
public:
    enum class SessionKind { Player, Support };

    explicit Accounts(Database& database);

    /// Returns whether the user is new.
    bool Register(std::uint64_t userId);
    bool Exists(std::uint64_t userId);
    /// A player keeps the map that it was first given, whatever the server gives new players later; only a user
    /// without one yet takes this one.
    void ChooseVariant(std::uint64_t userId, const std::string& variant);
    std::optional<std::string> Variant(std::uint64_t userId);

    /// An account has several tokens once a social link has brought a second device to it.
    void AllowToken(std::uint64_t userId, const std::string& securityToken);
    void RequireToken(std::uint64_t userId, const std::string& securityToken);

    /// Ends the user's earlier session of the same kind.
    std::string OpenSession(std::uint64_t userId, SessionKind kind);
    void RequireSession(std::uint64_t userId, const std::string& sessionId);
    void EndSessions();
    /// Whether the sessions opened from now on are kept by this run of the server alone, for a database whose disk
    /// takes no more. A session later kept in the database replaces the user's held one of its kind.
    void HoldNewSessions(bool held) { _holdingSessions = held; }

    std::optional<Json> State(std::uint64_t userId);
    void SaveState(std::uint64_t userId, const Json& state);

private:
    Database& _database;
    bool _holdingSessions = false;
    /// The digest of each session held, by its user and kind.
    std::map<std::pair<std::uint64_t, std::string>, std::string> _heldSessions;
};

} // namespace LocalServer
