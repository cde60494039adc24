/*
 * Ties provider accounts to users and settles conflicts in two steps. Link attaches an account at
 * once if neither side is tied yet; otherwise it stores the wanted link under the digest of a new
 * token and hands that token to the client. Confirm redeems the token and carries out the player's
 * decision. Map and Resolve turn ids back into users. Owner is the lookup they share, and its
 * callers take 0 as "nobody".
 */
#include "server/services/links.h"

#include "server/services/accounts.h"
#include "server/storage/database.h"
#include "server/storage/secrets.h"

#include <algorithm>

namespace LocalServer {
namespace {

// In these names the first word is the user's side, whether it has a link at this provider, and
// the second is the account's side, whether it has an owner.
constexpr int LooseToLinked = 264;
constexpr int LinkedToLoose = 265;
constexpr int LinkedToSame = 266;
constexpr int LinkedToLinked = 267;

/// Under this provider an id is one of the backend's own.
constexpr const char* OwnProvider = "tq";

struct Provider {
    const char* name;
    const char* idField;
    /// The social services are out of reach, so an access token only has to be there.
    const char* tokenField;
};

constexpr Provider Providers[] = {
    {"fb", "external_id", "fb_access_token"},
    {"gc", "gc_external_id", nullptr},
    {"gp", "gp_external_id", "gp_access_token"},
};

// Finds the provider's row and reads the id from the field named there. For "gp" that is
// gp_external_id, and gp_access_token must be filled in; "gc" has a null token field, so no token
// is asked for. The backend's own provider is not in the table and is refused here, although
// Resolve accepts it.
std::string ExternalId(const Request& request, const std::string& providerName) {
    const auto* provider = std::ranges::find_if(Providers, [&](const Provider& p) { return providerName == p.name; });
    // The end test has to come first, since the second half dereferences the iterator.
    if (provider == std::end(Providers) || request.Form(provider->idField).empty()) {
        throw Refusal(Status::InvalidLinkData, "The link names no account of a known provider.");
    }
    if (provider->tokenField && request.Form(provider->tokenField).empty()) {
        throw Refusal(Status::InvalidProviderToken, "The link has no access token.");
    }
    return request.Form(provider->idField);
}

} // namespace

Links::Links(Database& database, Accounts& accounts) : _database(database), _accounts(accounts) {
    // Both constraints matter to Attach, which lets them decide which older links give way.
    _database.Execute("CREATE TABLE IF NOT EXISTS links (user TEXT, provider TEXT, external_id TEXT, "
                      "UNIQUE (user, provider), UNIQUE (provider, external_id))");
    // One conflict waits per user and provider. A newer one replaces it, and the older token then
    // matches nothing.
    _database.Execute("CREATE TABLE IF NOT EXISTS link_conflicts (user TEXT, provider TEXT, external_id TEXT, "
                      "digest TEXT, PRIMARY KEY (user, provider))");
}

Response Links::Link(const Request& request) {
    const std::uint64_t userId = request.userId;
    _accounts.RequireToken(userId, request.Form("security_token"));
    const std::string provider = request.Form("provider_type");
    const std::string externalId = ExternalId(request, provider);

    const std::uint64_t owner = Owner(provider, externalId);
    // Linking the same pair again changes nothing, so a repeated request needs no decision.
    if (owner == userId) {
        return JsonResponse(Json::object(), LinkedToSame);
    }
    const bool linked =
        _database.Value("SELECT 1 FROM links WHERE user = ? AND provider = ?", {userId, provider}).has_value();
    if (owner == 0 && !linked) {
        Attach(userId, provider, externalId);
        return JsonResponse(Json::object());
    }

    // The table gets only the digest; the token itself leaves in this answer and cannot be read
    // back later.
    const std::string token = NewToken();
    _database.Execute("INSERT OR REPLACE INTO link_conflicts VALUES (?, ?, ?, ?)",
                      {userId, provider, externalId, Digest(token)});
    // At this point the owner is not this user and at least one side is tied. So owner 0 implies
    // that the user has another link (265); with an owner, the user's own link decides between 267
    // and 264.
    const int conflict = owner == 0 ? LinkedToLoose : linked ? LinkedToLinked : LooseToLinked;
    return JsonResponse({{"confirm_link_token", token}}, conflict);
}

Response Links::Confirm(const Request& request) {
    const std::uint64_t userId = request.userId;
    const std::string securityToken = request.Form("security_token");
    _accounts.RequireToken(userId, securityToken);
    // One statement both finds and removes the conflict, so a token is redeemed once, whatever the
    // decision. The user is part of the condition, so a token issued to another user finds
    // nothing.
    const auto conflicts =
        _database.Query("DELETE FROM link_conflicts WHERE user = ? AND digest = ? RETURNING provider, external_id",
                        {userId, Digest(request.Form("confirm_link_token"))});
    if (conflicts.empty()) {
        throw Refusal(Status::InvalidLinkData, "No link waits for this confirmation.");
    }
    const std::string& provider = conflicts[0][0];
    const std::string& externalId = conflicts[0][1];

    const std::string decision = request.Form("decision");
    if (decision == "change") {
        // 0 tells the device to start as a new user, who then links the account.
        const std::uint64_t owner = Owner(provider, externalId);
        // The owner is looked up now and not taken from the conflict, so a change since Link
        // counts. Allowing this device's token for the owner lets the device log in as that user
        // afterwards.
        if (owner != 0) {
            _accounts.AllowToken(owner, securityToken);
        }
        return JsonResponse(std::to_string(owner));
    }
    if (decision == "keep") {
        Attach(userId, provider, externalId);
    } else if (decision != "cancel") {
        throw Refusal(Status::BadRequest, "The decision is none of cancel, keep and change.");
    }
    return JsonResponse(Json::object());
}

Response Links::Map(const Request& request) {
    Json users = Json::array();
    for (const std::uint64_t userId : Resolve(Parse(request.Form("ids")))) {
        users.push_back(UserDocument(userId));
    }
    return JsonResponse(users);
}

void Links::Attach(std::uint64_t userId, const std::string& provider, const std::string& externalId) {
    // Replacing removes every row that clashes with either constraint. Up to two links go: the
    // user's former account at this provider and the account's link to its former owner.
    _database.Execute("INSERT OR REPLACE INTO links VALUES (?, ?, ?)", {userId, provider, externalId});
}

std::vector<std::uint64_t> Links::Resolve(const Json& groupedIds) {
    if (!groupedIds.is_object()) {
        throw Refusal(Status::BadRequest, "The ids are not grouped by provider.");
    }
    std::vector<std::uint64_t> users;
    for (const auto& [provider, ids] : groupedIds.items()) {
        for (const Json& id : ids) {
            // Own ids are user ids already, others go through the links table. The search keeps
            // the first mention only: if account "a" belongs to an existing user 7, {"fb": ["a"],
            // "tq": ["7"]} gives just one 7.
            const std::uint64_t userId =
                provider == OwnProvider ? ParseUserId(AsText(id)) : Owner(provider, AsText(id));
            if (_accounts.Exists(userId) && std::ranges::find(users, userId) == users.end()) {
                users.push_back(userId);
            }
        }
    }
    return users;
}

// Serves both Map and the login, which adds the session id to this object. A user without links
// gets an empty list, not null.
Json Links::UserDocument(std::uint64_t userId) {
    Json accounts = Json::array();
    for (const auto& row :
         _database.Query("SELECT provider, external_id FROM links WHERE user = ? ORDER BY rowid", {userId})) {
        accounts.push_back({{"provider_type", row[0]}, {"external_id", row[1]}});
    }
    return {{"user_id", std::to_string(userId)}, {"linked_accounts", std::move(accounts)}};
}

std::uint64_t Links::Owner(const std::string& provider, const std::string& externalId) {
    const auto owner =
        _database.Value("SELECT user FROM links WHERE provider = ? AND external_id = ?", {provider, externalId});
    return ParseUserId(owner.value_or(""));
}

} // namespace LocalServer
