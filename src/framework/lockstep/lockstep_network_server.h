#pragma once

#include "engine/core/event.h"
#include "engine/core/ordered_map.h"
#include "framework/backend/metrics/http_server_event_tracker.h"
#include "framework/network/matchmaking/matchmaking.h"
#include "framework/network/network_interfaces.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes

namespace Tessaro::Lockstep {

class ClientCommandData;
class ClientTurnData;
class LockstepClient;
class LockstepCommandFactory;
class LockstepConfig;
class LockstepGameParams;
class LockstepServer;
class LockstepServerConfig;
class ServerTurnData;

/// Runs one match on a transport server. It greets each client with the match's timing and seed, seats players by
/// their token, starts when enough of them are ready (after asking the matchmaking service for the match, when there
/// is one), relays the turns of its `LockstepServer`, brings late and returning players up to date, gathers the
/// results, lets the game correct them, and hands them to the players or the matchmaking service. It can host one
/// player or referee in its own process.
class LockstepNetworkServer final : public Velder::Object,
                                    public Network::INetworkMessageReceiver,
                                    public Network::INetworkServerDelegate,
                                    public Matchmaking::IMatchmakingServerDelegate,
                                    public ServerEvents::IServerEventTracker {
public:
    /// One seat. It outlives its player's connection.
    class ClientData final : public Velder::Object {
    public:
        /// The transport id of the seat's connection; 0 while it has none.
        std::uint8_t ClientId = 0;
        /// Announced readiness on its current connection.
        bool Ready = false;
        /// The secret that binds a connection to the seat.
        std::string PlayerToken;
        /// The numeric account id from the match information; 0 until known.
        std::int64_t PlayerId = 0;
        std::uint8_t PlayerNumber = 0;
        std::string Version;
        /// Readiness messages for a seat that already existed.
        int Connections = 0;
    };

    using PlayerResultsMap = Velder::OrderedMap<std::uint8_t, Velder::Ref<Attributes::Attr>>;

    static constexpr const char* MatchStartMetricName = "multiplayer.lockstep.match_start";
    static constexpr const char* MatchEndMetricName = "multiplayer.lockstep.match_end";
    static constexpr const char* MatchEndCorrectedMetricName = "multiplayer.lockstep.match_corrected";
    static constexpr const char* PlayerTokenKey = "player{0}_token";
    static constexpr const char* PlayerIDKey = "player_{0}";
    static constexpr const char* LogMessageIDKey = "id";
    static constexpr const char* PlayerFinishedIDKey = "player{0}_finished";
    static constexpr const char* TurnNumberParam = "turn_number";
    static constexpr const char* ParamDetail = "detail";
    static constexpr const char* LogMessageUniqueIDKey = "unique_id";
    static constexpr const char* ParamServerConfig = "lockstep_server_config";
    static constexpr const char* ParamConfig = "lockstep_config";
    static constexpr const char* ParamMatchResult = "match_result";
    static constexpr const char* ParamMatchResultCorrected = "match_result_corrected";
    static constexpr const char* ParamResponseBody = "response_body";
    static constexpr const char* ParamBody = "body";
    static constexpr const char* ParamsTypeBody = "bodyParams";
    static constexpr const char* ParamsTypeParams = "params";
    static constexpr const char* ParamsTypeQuery = "queryParams";
    static constexpr const char* LogMessageMatchIDKey = "match_id";
    static constexpr const char* ParamPlayers = "players";
    static constexpr const char* ParamDuration = "duration";
    static constexpr const char* ParamModified = "modified";
    static constexpr const char* ParamFlags = "flags";
    static constexpr const char* ParamLogMatchID = "{0}.{1}";
    static constexpr const char* ParamLogModified = "{0}.{1}";
    static constexpr const char* ParamLogPlayersFormat = "{0}.players{1}.{2}";
    static constexpr const char* ParamLogPlayersFlagsFormat = "{0}.players{1}.{2}{3}";
    static constexpr const char* ParamLogNumber = "log_number";
    static constexpr const char* ParamPlayer = "player{0}";
    static constexpr const char* LogMessageClientIDKey = "client_id";
    static constexpr const char* LogMessagePlayerIDKey = "player_id";
    static constexpr const char* LogMessageLockstepFormat = "Lockstep: {0}";
    static constexpr const char* LogMessageMatchmakingFormat = "Matchmaking: {0}";
    static constexpr const char* LogMessageNetworkFormat = "Network: {0}";
    static constexpr const char* CommandFormat = "Command failed: {0}";
    static constexpr const char* ErrorMessageClientNotFound = "Client not found for playerId: {0}";
    static constexpr int CommandFailedErrorCode = 300;
    static constexpr int MatchmakingErrorCode = 301;
    static constexpr int NetworkErrorCode = 302;

    LockstepNetworkServer(Velder::Ref<Network::INetworkServer> server,
                          Velder::Ref<Matchmaking::IMatchmakingServer> matchmaking,
                          Velder::Ref<Utils::IUpdateScheduler> scheduler);
    ~LockstepNetworkServer() override;

    const Velder::Ref<LockstepServer>& ServerLockstep() const { return _serverLockstep; }
    /// The transport, for a host that drives it.
    const Velder::Ref<Network::INetworkServer>& NetworkServer() const { return _server; }
    const Velder::Ref<LockstepConfig>& Config() const;
    void SetConfig(const Velder::Ref<LockstepConfig>& config);
    const Velder::Ref<LockstepGameParams>& GameParams() const;
    int ClientCount() const { return _clientCount; }
    int PlayerCount() const { return _clientCount; }
    std::uint8_t MaxPlayers() const;
    bool Full() const { return _clientCount >= MaxPlayers(); }
    bool Running() const;
    int UpdateTime() const;
    /// The time the clients should show now.
    int ClientUpdateTime() const;
    int CommandDeltaTime() const;
    int CurrentTurnNumber() const;
    std::string MatchId() const { return _server->Id(); }
    int ReadyPlayerCount() const;
    int FinishedPlayerCount() const;
    std::uint8_t FreePlayerNumber() const;
    /// The seats' tokens by player number.
    std::vector<std::string> PlayerIds() const;
    const std::string& LocalPlayerId() const { return _localClientData->PlayerToken; }
    std::uint8_t LocalPlayerNumber() const { return _localClientData->PlayerNumber; }
    const std::vector<Velder::Ref<ClientData>>& Clients() const { return _clients; }

    Velder::Ref<ClientData> FindClientByPlayerId(const std::string& token) const;
    Velder::Ref<ClientData> FindClientByClientId(std::uint8_t id) const;
    Velder::Ref<ClientData> FindClientByPlayerNumber(std::uint8_t number) const;
    std::optional<std::string> FindPlayerId(std::uint8_t number) const;
    bool IsPlayerNumber(std::uint8_t number) const;
    bool IsLocalPlayerNumber(std::uint8_t number) const;
    /// Raises when no seat has the token.
    std::uint8_t FindClientId(const std::string& token);
    bool HasClientFinished(const Velder::Ref<ClientData>& seat) const;

    void RegisterReceiver(const Velder::Ref<Network::INetworkMessageReceiver>& receiver) { _receiver = receiver; }
    /// Advances the match by the wall-clock time since the last call and checks the end's time-out. Hosts call it
    /// every frame.
    void Update();
    void Update(int dt);

    void RegisterLocalClient(const Velder::Ref<LockstepClient>& client,
                             const Velder::Ref<LockstepCommandFactory>& factory);
    void UnregisterLocalClient();
    void LocalPlayerReady(const std::string& playerId = {});
    void LocalPlayerFinish(const Velder::Ref<Attributes::Attr>& result);
    void ReplayLocalClient();
    void Replay(const Velder::Ref<LockstepClient>& client, const Velder::Ref<LockstepCommandFactory>& factory);
    std::vector<Velder::Ref<ServerTurnData>> GetLockstepTurnsEnumerator() const;

    /// The hosting game's own state may have changed its judgement of the end.
    void OnClientMatchEnd();
    void CheckMatchEndTimeout();
    void SendResults(const Velder::Ref<Attributes::AttrDic>& results);
    void Fail(const Base::Error& error);
    void Stop();
    void Dispose();

    void SendCustomLog(const std::string& message, ServerEvents::LogLevel level = ServerEvents::LogLevel::Debug,
                       Velder::Ref<Attributes::AttrDic> context = nullptr);

    // The transport.
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;
    void OnServerStarted() override;
    void OnServerStopped() override { Stop(); }
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    void OnMessageReceived(const Network::NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Base::Error& err) override;

    // The matchmaking service.
    void OnMatchInfoReceived(const std::vector<std::uint8_t>& matchInfo) override;
    void OnResultsReceived(const Velder::Ref<Attributes::AttrDic>& result) override { SendResults(result); }
    void OnError(const Base::Error& err) override;

    Velder::Ref<LockstepServerConfig> ServerConfig;
    /// The game's judgement whether the match is over when not every player has said so.
    std::function<bool()> HasMatchEnded;
    PlayerResultsMap PlayerResults;

    Velder::Event<> BeforeMatchStarts;
    Velder::Event<const std::vector<std::uint8_t>&> MatchStarted;
    Velder::Event<const Base::Error&> ErrorProduced;
    Velder::Event<const Base::Error&, std::uint8_t> CommandFailed;
    /// The handler may correct the results and fill the custom data.
    Velder::Event<PlayerResultsMap&, const Velder::Ref<Attributes::AttrDic>&> MatchFinished;
    Velder::Event<std::uint8_t> OnClientConnectedEvent;
    Velder::Event<std::uint8_t> OnClientDisconnectedEvent;

private:
    void Receive(std::uint8_t sender, const Network::NetworkMessageData& data, IO::IReader& reader);
    void OnCommand(std::uint8_t sender, IO::IReader& reader);
    void OnPlayerReady(std::uint8_t sender, IO::IReader& reader);
    void OnPlayerFinish(std::uint8_t sender, IO::IReader& reader);
    void SendClientStatusMessage(const Velder::Ref<ClientData>& seat, bool connected);
    void CheckAllPlayersReady();
    void StartLockstep();
    void DoStartLockstep();
    void SendClientStart(const Velder::Ref<ClientData>& seat);
    /// What a seat is told of the players: its own token, and for the others what does not let it play their seats.
    std::vector<std::string> PlayerIdsFor(const Velder::Ref<ClientData>& seat) const;
    void OnServerTurnReady(const Velder::Ref<ServerTurnData>& turn);
    void OnServerEmptyTurnsReady(int count);
    void SendTurn(std::uint8_t clientId, const Velder::Ref<ServerTurnData>& turn);
    void Send(std::uint8_t clientId, std::uint8_t type, const IO::INetworkShareable& body);
    void OnLocalClientCommandFailed(const Base::Error& error, const Velder::Ref<ClientCommandData>& record);
    void OnLocalClientTurnApplied(const Velder::Ref<ClientTurnData>& turn, int processDuration);
    Velder::Ref<ClientData> AddSeat(const std::string& token);

    void CheckAllPlayersEnded();
    bool EveryReadyPlayerFinished() const;
    void EndLockstep();
    /// Results by token, of the seats that have one; keyed by `digestKeys` for tracking.
    Velder::Ref<Attributes::AttrDic> ResultsByToken(bool digestKeys) const;
    bool MatchmakingActive() const;
    /// What a log may show of a matchmaking exchange: each seat's token replaced by its digest.
    std::string WithoutTokens(std::string text) const;
    void RaiseError(const Base::Error& error);
    void SendServerOnErrorLog();

    Velder::Ref<Matchmaking::IMatchmakingServer> _matchmaking;
    Velder::Ref<LockstepServer> _serverLockstep;
    Velder::Ref<Network::INetworkServer> _server;
    std::vector<Velder::Ref<ClientData>> _clients;
    Velder::OrderedMap<std::uint32_t, std::uint8_t> _commandSenders;
    Velder::Ref<Network::INetworkMessageReceiver> _receiver;
    Velder::Ref<LockstepClient> _localClient;
    Velder::Ref<LockstepCommandFactory> _localFactory;
    Velder::Ref<ClientData> _localClientData;
    /// Wall-clock milliseconds when the game refused an early end.
    std::optional<std::int64_t> _matchEndTimeOut;
    int _logCount = 0;
    bool _matchEnded = false;
    int _clientCount = 0;
};

} // namespace Tessaro::Lockstep
