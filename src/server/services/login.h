#pragma once

#include "server/http/json.h"

namespace LocalServer {

class Accounts;
class Clock;
class Content;
class Inbox;
class Links;
struct Options;

/// Lets a device in, registering it on its first visit, and hands it everything that the game starts from.
class Login {
public:
    Login(const Options& options, Clock& clock, Content& content, Accounts& accounts, Links& links, Inbox& inbox)
        : _options(options), _clock(clock), _content(content), _accounts(accounts), _links(links), _inbox(inbox) {}

    Response Serve(const Request& request);

    void PatchAnswers(Json mergePatch) { _patch = std::move(mergePatch); }
    /// Where the client finds the social backend.
    void SetWebSocketEndpoints(std::vector<std::string> urls) { _webSocketEndpoints = std::move(urls); }
    std::uint64_t LastUserId() const { return _lastUserId; }

private:
    std::string AdmitPlayer(std::uint64_t userId, const std::string& securityToken);
    std::string AdmitSupport(std::uint64_t userId, const std::string& supportToken);
    Json GameData(std::uint64_t userId);

    const Options& _options;
    Clock& _clock;
    Content& _content;
    Accounts& _accounts;
    Links& _links;
    Inbox& _inbox;
    Json _patch = Json::object();
    std::vector<std::string> _webSocketEndpoints;
    std::uint64_t _lastUserId = 0;
};

} // namespace LocalServer
