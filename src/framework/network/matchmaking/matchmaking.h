#pragma once

#include "engine/core/object.h"
#include "framework/core/base/error.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Network {
class HttpRequest;
class HttpResponse;
} // namespace Tessaro::Network

namespace Tessaro::Matchmaking {

class Match;

namespace MatchmakingClientErrorCode {
/// A matchmaking request ran out of time.
inline constexpr int Timeout = 301;
} // namespace MatchmakingClientErrorCode

class IMatchmakingClientDelegate {
public:
    virtual ~IMatchmakingClientDelegate() = default;
    virtual void OnStart() = 0;
    virtual void OnWaiting(int waitTime) = 0;
    virtual void OnMatched(const Velder::Ref<Match>& match) = 0;
    virtual void OnStopped(bool successful) = 0;
    virtual void OnError(const Base::Error& err) = 0;
};

/// A player's side of matchmaking: it looks for a match and announces the one it finds.
class IMatchmakingClient {
public:
    virtual ~IMatchmakingClient() = default;
    virtual void AddDelegate(const Velder::Ref<IMatchmakingClientDelegate>& dlg) = 0;
    virtual void RemoveDelegate(const Velder::Ref<IMatchmakingClientDelegate>& dlg) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

class IMatchmakingServerDelegate {
public:
    virtual ~IMatchmakingServerDelegate() = default;
    /// The match's information as a UTF-8 JSON document.
    virtual void OnMatchInfoReceived(const std::vector<std::uint8_t>& matchInfo) = 0;
    virtual void OnResultsReceived(const Velder::Ref<Attributes::AttrDic>& result) = 0;
    virtual void OnError(const Base::Error& err) = 0;
};

/// A match server's side of matchmaking: it asks for its match's information and reports the results.
class IMatchmakingServer {
public:
    virtual ~IMatchmakingServer() = default;
    /// False when the match server is to go without matchmaking.
    virtual bool Enabled() const = 0;
    virtual std::string Version() const = 0;
    virtual void SetVersion(const std::string& version) = 0;
    /// The game version of each player, by the player ids later given to `LoadInfo`.
    virtual Velder::Ref<Attributes::AttrDic> ClientsVersions() const = 0;
    virtual void SetClientsVersions(const Velder::Ref<Attributes::AttrDic>& versions) = 0;
    /// The last exchanges, for logs.
    virtual Velder::Ref<Network::HttpRequest> InfoRequest() const = 0;
    virtual Velder::Ref<Network::HttpRequest> NotifyRequest() const = 0;
    virtual Velder::Ref<Network::HttpResponse> InfoResponse() const = 0;
    virtual Velder::Ref<Network::HttpResponse> NotifyResponse() const = 0;
    virtual void AddDelegate(const Velder::Ref<IMatchmakingServerDelegate>& dlg) = 0;
    virtual void RemoveDelegate(const Velder::Ref<IMatchmakingServerDelegate>& dlg) = 0;
    virtual void LoadInfo(const std::string& matchId, const std::vector<std::string>& playerIds) = 0;
    virtual void NotifyResults(const std::string& matchId, const Velder::Ref<Attributes::AttrDic>& results,
                               const Velder::Ref<Attributes::AttrDic>& customData) = 0;
};

/// Keeps the delegates of a matchmaking client. Delegates added or removed, also from inside a callback, take
/// effect at the next trigger.
class BaseMatchmakingClient : public Velder::Object, public IMatchmakingClient {
public:
    void AddDelegate(const Velder::Ref<IMatchmakingClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<IMatchmakingClientDelegate>& dlg) override;
    void Start() override { TriggerOnStart(); }
    void Stop() override { TriggerOnStopped(true); }

    /// Stored for subclasses and callers.
    std::string Room;

protected:
    void TriggerOnStart();
    void TriggerOnWaiting(int time);
    void TriggerOnStopped(bool stopped);
    void TriggerOnMatched(const Velder::Ref<Match>& match);
    void TriggerOnError(const std::optional<Base::Error>& err);

    std::vector<Velder::Ref<IMatchmakingClientDelegate>> _delegates;
    std::vector<Velder::Ref<IMatchmakingClientDelegate>> _delegatesToAdd;
    std::vector<Velder::Ref<IMatchmakingClientDelegate>> _delegatesToRemove;

private:
    void SyncDelegates();
    template <class Call>
    void Trigger(const Call& call);
};

/// Finds an empty match at once.
class EmptyMatchmakingClient final : public BaseMatchmakingClient {
public:
    void Start() override;
    void Dispose() {}
};

/// Answers every request for match information with a fixed text, and confirms no results.
class EmptyMatchmakingServer final : public Velder::Object, public IMatchmakingServer {
public:
    explicit EmptyMatchmakingServer(std::string fakeResponse = {}) : _fakeResponse(std::move(fakeResponse)) {}

    bool Enabled() const override { return true; }
    std::string Version() const override { return {}; }
    void SetVersion(const std::string& /*version*/) override {}
    Velder::Ref<Attributes::AttrDic> ClientsVersions() const override { return nullptr; }
    void SetClientsVersions(const Velder::Ref<Attributes::AttrDic>& /*versions*/) override {}
    Velder::Ref<Network::HttpRequest> InfoRequest() const override { return nullptr; }
    Velder::Ref<Network::HttpRequest> NotifyRequest() const override { return nullptr; }
    Velder::Ref<Network::HttpResponse> InfoResponse() const override { return nullptr; }
    Velder::Ref<Network::HttpResponse> NotifyResponse() const override { return nullptr; }
    void AddDelegate(const Velder::Ref<IMatchmakingServerDelegate>& dlg) override { _delegates.push_back(dlg); }
    void RemoveDelegate(const Velder::Ref<IMatchmakingServerDelegate>& dlg) override;
    void LoadInfo(const std::string& matchId, const std::vector<std::string>& playerIds) override;
    void NotifyResults(const std::string& /*matchId*/, const Velder::Ref<Attributes::AttrDic>& /*results*/,
                       const Velder::Ref<Attributes::AttrDic>& /*customData*/) override {}
    void Dispose() { _delegates.clear(); }

private:
    std::vector<Velder::Ref<IMatchmakingServerDelegate>> _delegates;
    std::string _fakeResponse;
};

} // namespace Tessaro::Matchmaking
