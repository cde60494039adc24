/*
 * Answers a login by admitting the device as player or as support, then gathering links, inbox,
 * game state and configuration in one document. A support token takes precedence over the security
 * token and does not register an account. What PatchAnswers and SetWebSocketEndpoints have set
 * goes into every later answer.
 */
#include "server/services/login.h"

#include "server/options.h"
#include "server/services/accounts.h"
#include "server/services/clock.h"
#include "server/services/content.h"
#include "server/services/inbox.h"
#include "server/services/links.h"
#include "server/storage/secrets.h"

namespace LocalServer {
namespace {

constexpr std::size_t ChecksumLength = 16;

} // namespace

Response Login::Serve(const Request& request) {
    const std::uint64_t userId = request.userId;
    const std::string supportToken = request.Form("privileged_session_token");
    const std::string sessionId =
        supportToken.empty() ? AdmitPlayer(userId, request.Form("security_token")) : AdmitSupport(userId, supportToken);

    // The client reads in this order, and must know the time and any forced upgrade before it loads the game.
    Json answer;
    answer["generic_data"]["ts"] = _clock.Now();
    answer["generic_data"]["social"]["websocket_endpoints"] = _webSocketEndpoints;
    answer["login_data"] = _links.UserDocument(userId);
    answer["login_data"]["session_id"] = sessionId;
    answer["game_data"] = GameData(userId);
    // The patch comes last so that it can override any part above; by the rules of JSON merge
    // patch, a null in it removes the key.
    answer.merge_patch(_patch);

    _lastUserId = userId;
    return JsonResponse(answer);
}

std::string Login::AdmitPlayer(std::uint64_t userId, const std::string& securityToken) {
    if (securityToken.empty()) {
        throw Refusal(Status::BadRequest, "\"security_token\" is missing.");
    }
    // A new account adopts the token it arrives with, so the check below passes. For a known
    // account that check decides, before a variant is chosen or a session opened.
    if (_accounts.Register(userId)) {
        _accounts.AllowToken(userId, securityToken);
        if (_options.welcomeGift) {
            _inbox.Welcome(userId);
        }
    }
    _accounts.RequireToken(userId, securityToken);
    _accounts.ChooseVariant(userId, _options.variant);
    return _accounts.OpenSession(userId, Accounts::SessionKind::Player);
}

std::string Login::AdmitSupport(std::uint64_t userId, const std::string& supportToken) {
    if (Digest(supportToken) != Digest(_options.supportToken) || !_accounts.Exists(userId)) {
        throw Refusal(Status::InvalidPrivilegeToken, "The support token does not open this account.");
    }
    return _accounts.OpenSession(userId, Accounts::SessionKind::Support);
}

Json Login::GameData(std::uint64_t userId) {
    Json config = _content.Configuration();
    std::optional<Json> saved = _accounts.State(userId);

    // A support login chooses no variant, so an account may have none yet.
    const std::string variant = _accounts.Variant(userId).value_or(_options.variant);

    Json data;
    data["ab_resolutions"] = {{"core", variant}, {"match3", "classic"}, {"dragons", variant == "dragons"}};
    // Taken from the written configuration, so it changes when the content does. It must be
    // computed before the configuration is moved into the answer below.
    data["config_checksum"] = Digest(Write(config)).substr(0, ChecksumLength);
    data["user"] = saved ? std::move(*saved) : _content.NewPlayer();
    data["messages"] = _inbox.Messages(userId);
    data["config"] = std::move(config);
    return data;
}

} // namespace LocalServer
