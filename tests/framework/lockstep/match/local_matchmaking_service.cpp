/*
 * Seats players in matches and answers match servers inside the process, with no HTTP involved. A
 * client's `Start` asks the service for a seat and reports the outcome to its delegates before it
 * returns. The server side fetches the tokens and account ids of the seated players, and hands
 * reported results back to its delegates. The service owns its server side, and both sides point
 * back through weak references, so no ownership cycle arises and each must cope with the service
 * being gone.
 */
#include "framework/lockstep/match/local_matchmaking_service.h"

#include "framework/core/random/random_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/network/matchmaking/match.h"
#include "framework/network/network_interfaces.h"

#include <fmt/core.h>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Matchmaking;

namespace Testing {

namespace {

class LocalMatchmakingClient final : public BaseMatchmakingClient {
public:
    explicit LocalMatchmakingClient(Weak<LocalMatchmakingService> service) : _service(std::move(service)) {}

    // The search is over when this returns, so delegates have to be added beforehand or they miss
    // the match.
    void Start() override {
        TriggerOnStart();
        const Ref<LocalMatchmakingService> service = _service;
        std::string error;
        const Ref<AttrDic> answer = service ? service->Seat(error) : nullptr;
        if (!answer) {
            // `error` stays empty only when the service no longer exists; a full house brings its
            // own text. Either way the stop notification below is not triggered here.
            TriggerOnError(Tessaro::Base::Error(404, error.empty() ? "No matchmaking service" : error));
            return;
        }
        TriggerOnMatched(Match::Parse(answer));
        TriggerOnStopped(true);
    }

private:
    Weak<LocalMatchmakingService> _service;
};

class LocalMatchmakingServer final : public Object, public IMatchmakingServer {
public:
    explicit LocalMatchmakingServer(Weak<LocalMatchmakingService> service) : _service(std::move(service)) {}

    bool Enabled() const override { return true; }
    std::string Version() const override { return _version; }
    void SetVersion(const std::string& version) override { _version = version; }
    Ref<AttrDic> ClientsVersions() const override { return _clientsVersions; }
    void SetClientsVersions(const Ref<AttrDic>& versions) override { _clientsVersions = versions; }
    // These accessors return null because no request is ever made.
    Ref<Tessaro::Network::HttpRequest> InfoRequest() const override { return nullptr; }
    Ref<Tessaro::Network::HttpRequest> NotifyRequest() const override { return nullptr; }
    Ref<Tessaro::Network::HttpResponse> InfoResponse() const override { return nullptr; }
    Ref<Tessaro::Network::HttpResponse> NotifyResponse() const override { return nullptr; }
    void AddDelegate(const Ref<IMatchmakingServerDelegate>& dlg) override { _delegates.push_back(dlg); }
    void RemoveDelegate(const Ref<IMatchmakingServerDelegate>& dlg) override {
        Tessaro::Network::RemoveFirst(_delegates, dlg);
    }

    void LoadInfo(const std::string& matchId, const std::vector<std::string>& /*playerIds*/) override {
        const Ref<LocalMatchmakingService> service = _service;
        // An empty string stands for an unknown match, and a service that is gone gives the same
        // answer.
        const std::string info = service ? service->MatchInfo(matchId) : std::string();
        // The loop runs over a copy, so a delegate may add or remove delegates from within its
        // callback.
        for (const auto& dlg : std::vector(_delegates)) {
            if (info.empty()) {
                dlg->OnError(Tessaro::Base::Error(404, "Unknown match", matchId));
            } else {
                dlg->OnMatchInfoReceived(std::vector<std::uint8_t>(info.begin(), info.end()));
            }
        }
    }

    void NotifyResults(const std::string& matchId, const Ref<AttrDic>& results,
                       const Ref<AttrDic>& customData) override {
        if (const Ref<LocalMatchmakingService> service = _service) {
            // Clones keep the record as it was at the time of the report, whatever the caller
            // later does with its dictionaries. Both arguments must be non-null. If the service is
            // gone nothing is recorded, but the delegates below are still answered.
            service->Notify({matchId, results->Clone()->AsDic(), customData->Clone()->AsDic()});
        }
        for (const auto& dlg : std::vector(_delegates)) {
            dlg->OnResultsReceived(results->Clone()->AsDic());
        }
    }

private:
    Weak<LocalMatchmakingService> _service;
    std::vector<Ref<IMatchmakingServerDelegate>> _delegates;
    std::string _version;
    Ref<AttrDic> _clientsVersions;
};

} // namespace

LocalMatchmakingService::LocalMatchmakingService(int playersPerMatch)
    : _playersPerMatch(playersPerMatch), _server(Make<LocalMatchmakingServer>(Weak<LocalMatchmakingService>(this))) {}

// Ids should differ between matches, since `MatchInfo` answers from the first match that has the
// id.
void LocalMatchmakingService::Open(const std::string& matchId) {
    _matches.push_back({matchId, {}});
}

Ref<IMatchmakingClient> LocalMatchmakingService::CreateClient() {
    return Make<LocalMatchmakingClient>(Weak<LocalMatchmakingService>(this));
}

// Returns the dictionary that the client parses into a match, or null with `error` set. Matches
// fill in the order they were opened: with two players per match, accounts 1001 and 1002 go to the
// first, and 1003 to the second if one is open. Seats are not given back.
Ref<AttrDic> LocalMatchmakingService::Seat(std::string& error) {
    for (OpenMatch& match : _matches) {
        if (std::ssize(match.Seats) < _playersPerMatch) {
            match.Seats.push_back({Tessaro::Utils::RandomUtils::GenerateSecurityToken(), _nextAccountId++});
            return AttrDic::Of(
                {{"match_id", match.Id},
                 {"token", match.Seats.back().Token},
                 {"game_info", AttrDic::Of({{"players", _playersPerMatch}})},
                 {"server", AttrDic::Of({{"region", "local"}, {"addr", "in-process"}, {"app_id", "tiny"}})}});
        }
    }
    error = "Every match is full";
    return nullptr;
}

std::string LocalMatchmakingService::MatchInfo(const std::string& matchId) const {
    for (const OpenMatch& match : _matches) {
        if (match.Id == matchId) {
            const auto info = Make<AttrDic>();
            for (std::size_t i = 0; i < match.Seats.size(); ++i) {
                // Players are numbered from one in seating order, and the two keys place the
                // underscore differently: the first seat gives "player1_token" and "player_1".
                info->SetValue(fmt::format("player{0}_token", i + 1), match.Seats[i].Token);
                info->Set(fmt::format("player_{0}", i + 1), AttrDic::Of({{"id", match.Seats[i].AccountId}}));
            }
            return Tessaro::Attributes::JsonAttrSerializer().SerializeString(info);
        }
    }
    return {};
}

} // namespace Testing
