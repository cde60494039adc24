/*
 * Runs a match for clients on the network: it keeps a seat for each player token, hands commands
 * to a LockstepServer and sends the resulting turns to the ready seats. Messages go from
 * OnMessageReceived through Receive to a handler; turns come back through OnServerTurnReady and
 * OnServerEmptyTurnsReady. A seat outlives its connection, so a returning token gets its number
 * back and the turns it lacks. CheckAllPlayersReady begins the start, which may first go through
 * matchmaking. A local client can take part without a connection and is kept apart from the list
 * of seats.
 */
#include "framework/lockstep/lockstep_network_server.h"

#include "engine/core/exception.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"
#include "framework/lockstep/lockstep_server.h"

#include <algorithm>
#include <fmt/core.h>
#include <map>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Network::NetworkMessageData;
using Tessaro::ServerEvents::LogLevel;
using Tessaro::ServerEvents::Metric;
using Tessaro::ServerEvents::MetricType;

namespace Tessaro::Lockstep {

// The matchmaking service may be null. The local player's record is created here even without a
// local client, so its Ready flag can be tested at any time; _localClient tells whether an engine
// is registered.
LockstepNetworkServer::LockstepNetworkServer(Ref<Network::INetworkServer> server,
                                             Ref<Matchmaking::IMatchmakingServer> matchmaking,
                                             Ref<Utils::IUpdateScheduler> scheduler)
    : ServerConfig(Make<LockstepServerConfig>()),
      _matchmaking(std::move(matchmaking)),
      _serverLockstep(Make<LockstepServer>(std::move(scheduler))),
      _server(std::move(server)),
      _localClientData(Make<ClientData>()) {
    _server->RegisterReceiver(Ref<Network::INetworkMessageReceiver>(this));
    _server->AddDelegate(Ref<Network::INetworkServerDelegate>(this));
    _serverLockstep->TurnReady.Add(this, &LockstepNetworkServer::OnServerTurnReady);
    _serverLockstep->EmptyTurnsReady.Add(this, &LockstepNetworkServer::OnServerEmptyTurnsReady);
    // The host sets the sinks of `IServerEventTracker`; the accumulator reports through the same one.
    _serverLockstep->SendMetric = [owner = Weak<LockstepNetworkServer>(this)](const Ref<Metric>& metric) {
        // The callback holds this object weakly, because this object owns the accumulator that
        // stores the callback, and a strong reference would close a cycle. For the call it is made
        // strong and tested, and an unset sink simply discards the metric.
        if (const Ref<LockstepNetworkServer> server = owner; server && server->SendMetric) {
            server->SendMetric(metric);
        }
    };
    if (_matchmaking) {
        _matchmaking->AddDelegate(Ref<Matchmaking::IMatchmakingServerDelegate>(this));
    }
}

LockstepNetworkServer::~LockstepNetworkServer() = default;

const Ref<LockstepConfig>& LockstepNetworkServer::Config() const {
    return _serverLockstep->Config;
}

void LockstepNetworkServer::SetConfig(const Ref<LockstepConfig>& config) {
    _serverLockstep->Config = config;
}

const Ref<LockstepGameParams>& LockstepNetworkServer::GameParams() const {
    return _serverLockstep->GameParams;
}

std::uint8_t LockstepNetworkServer::MaxPlayers() const {
    return ServerConfig->MaxPlayers;
}

bool LockstepNetworkServer::Running() const {
    return _server->Running() && _serverLockstep->Running();
}

int LockstepNetworkServer::UpdateTime() const {
    return _serverLockstep->UpdateTime();
}

int LockstepNetworkServer::ClientUpdateTime() const {
    // Clients run behind the server by the simulation delay. At a server time of 5000 and a delay
    // of 1000 they are at 4000. The result can be negative early in a match.
    return _serverLockstep->UpdateTime() - ServerConfig->ClientSimulationDelay;
}

int LockstepNetworkServer::CommandDeltaTime() const {
    return _serverLockstep->CommandDeltaTime();
}

int LockstepNetworkServer::CurrentTurnNumber() const {
    return _serverLockstep->CurrentTurnNumber();
}

int LockstepNetworkServer::ReadyPlayerCount() const {
    const auto ready = std::ranges::count_if(_clients, [](const Ref<ClientData>& seat) { return seat->Ready; });
    // The local player is not in the list of seats and has to be added separately. Seats that lost
    // their connection do not count, as their Ready flag is cleared.
    return static_cast<int>(ready) + (_localClientData->Ready ? 1 : 0);
}

// Gives the lowest number from 0 to 254 that nobody holds: with 0 and 2 taken, the answer is 1. A
// seat whose player has disconnected still holds its number, while the local player's counts only
// once that player is ready. 255 means that none is free.
std::uint8_t LockstepNetworkServer::FreePlayerNumber() const {
    for (int number = 0; number < 255; ++number) {
        const auto taken =
            std::ranges::any_of(_clients, [&](const Ref<ClientData>& seat) { return seat->PlayerNumber == number; });
        if (!taken && !IsLocalPlayerNumber(static_cast<std::uint8_t>(number))) {
            return static_cast<std::uint8_t>(number);
        }
    }
    return 255;
}

std::vector<std::string> LockstepNetworkServer::PlayerIds() const {
    // The map orders the tokens by player number, whatever order the seats were added in, because
    // clients read their number from their position in the list. Position and number agree only
    // while the numbers run from 0 without a gap.
    std::map<std::uint8_t, std::string> byNumber;
    for (const Ref<ClientData>& seat : _clients) {
        byNumber[seat->PlayerNumber] = seat->PlayerToken;
    }
    // Network seats are listed whether ready or not, but the local player only when registered and
    // ready.
    if (_localClient && _localClientData->Ready) {
        byNumber[_localClientData->PlayerNumber] = _localClientData->PlayerToken;
    }
    std::vector<std::string> ids;
    for (const auto& [number, token] : byNumber) {
        ids.push_back(token);
    }
    return ids;
}

std::vector<std::string> LockstepNetworkServer::PlayerIdsFor(const Ref<ClientData>& seat) const {
    std::vector<std::string> ids = PlayerIds();
    for (std::string& id : ids) {
        // A client needs its own token unchanged to find its position. The other tokens become
        // digests, since a token is enough to take over its seat. Order and length stay the same,
        // so positions keep their meaning.
        if (id != seat->PlayerToken) {
            id = PlayerTokenDigest(id);
        }
    }
    return ids;
}

Ref<LockstepNetworkServer::ClientData> LockstepNetworkServer::FindClientByPlayerId(const std::string& token) const {
    const auto found =
        std::ranges::find_if(_clients, [&](const Ref<ClientData>& s) { return s->PlayerToken == token; });
    return found == _clients.end() ? nullptr : *found;
}

Ref<LockstepNetworkServer::ClientData> LockstepNetworkServer::FindClientByClientId(std::uint8_t id) const {
    // 0 marks a seat without a connection. Without this test, a search for 0 would find some
    // disconnected player's seat.
    if (id == 0) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(_clients, [&](const Ref<ClientData>& s) { return s->ClientId == id; });
    return found == _clients.end() ? nullptr : *found;
}

Ref<LockstepNetworkServer::ClientData> LockstepNetworkServer::FindClientByPlayerNumber(std::uint8_t number) const {
    const auto found =
        std::ranges::find_if(_clients, [&](const Ref<ClientData>& s) { return s->PlayerNumber == number; });
    return found == _clients.end() ? nullptr : *found;
}

// Searches the network seats only. The local player's number gives no token here and is not a
// player number to IsPlayerNumber either; IsLocalPlayerNumber answers for it.
std::optional<std::string> LockstepNetworkServer::FindPlayerId(std::uint8_t number) const {
    const Ref<ClientData> seat = FindClientByPlayerNumber(number);
    return seat ? std::optional(seat->PlayerToken) : std::nullopt;
}

bool LockstepNetworkServer::IsPlayerNumber(std::uint8_t number) const {
    return static_cast<bool>(FindClientByPlayerNumber(number));
}

bool LockstepNetworkServer::IsLocalPlayerNumber(std::uint8_t number) const {
    return _localClientData->Ready && _localClientData->PlayerNumber == number;
}

// An unknown token raises KeyNotFoundException, while a known player without a connection yields
// 0. Callers have to handle both cases.
std::uint8_t LockstepNetworkServer::FindClientId(const std::string& token) {
    if (const Ref<ClientData> seat = FindClientByPlayerId(token)) {
        return seat->ClientId;
    }
    SendCustomLog("Client not found for given PlayerID", LogLevel::Debug,
                  AttrDic::Of({{LogMessagePlayerIDKey, PlayerTokenDigest(token)}}));
    throw KeyNotFoundException(fmt::format(ErrorMessageClientNotFound, PlayerTokenDigest(token)));
}

// Besides advancing the accumulator by the wall clock, this overload checks the timeout of the
// match's end. Update(int) only advances it by the step given.
void LockstepNetworkServer::Update() {
    _serverLockstep->UpdateByWallClock();
    CheckMatchEndTimeout();
}

void LockstepNetworkServer::Update(int dt) {
    _serverLockstep->Update(dt);
}

void LockstepNetworkServer::SendCustomLog(const std::string& message, LogLevel level, Ref<AttrDic> context) {
    // Leaves before the counter moves, so the numbers count only the logs that were handed to the
    // sink.
    if (!SendLog) {
        return;
    }
    if (!context) {
        context = Make<AttrDic>();
    }
    // The match id, the log number and the players are written into the caller's own dictionary,
    // so a context used for several logs carries these entries along.
    context->SetValue(LogMessageMatchIDKey, MatchId());
    context->SetValue(ParamLogNumber, _logCount);
    for (std::size_t i = 0; i < _clients.size(); ++i) {
        context->SetValue(fmt::format(ParamPlayer, i), std::to_string(_clients[i]->PlayerId));
    }
    SendLog(Make<ServerEvents::Log>(level, fmt::format(LogMessageLockstepFormat, message), context), true);
    ++_logCount;
}

void LockstepNetworkServer::OnServerStarted() {
    // Tokens from an earlier run of the server are forgotten, so their players join as new ones.
    _clients.clear();
    PlayerResults.Clear();
}

void LockstepNetworkServer::OnClientConnected(std::uint8_t clientId) {
    SendCustomLog("Client Connected", LogLevel::Debug, AttrDic::Of({{LogMessageClientIDKey, int{clientId}}}));
    OnClientConnectedEvent.Raise(clientId);
    ++_clientCount;
    // The setup goes out before the connection has a seat. The client answers it with PlayerReady,
    // and only that message ties the connection to a player.
    Send(clientId, LockstepMsgType::ClientSetup, ClientSetupMessage(Config(), GameParams()));
}

void LockstepNetworkServer::OnClientDisconnected(std::uint8_t clientId) {
    // Finds nothing if the connection never sent PlayerReady, or if its player has meanwhile moved
    // to a new connection. In the second case the late disconnection leaves the moved seat alone.
    const Ref<ClientData> seat = FindClientByClientId(clientId);
    const Ref<AttrDic> context = AttrDic::Of({{LogMessageClientIDKey, int{clientId}}});
    if (seat) {
        context->SetValue(LogMessagePlayerIDKey, seat->PlayerId);
    }
    SendCustomLog("Client Disconnected", LogLevel::Debug, context);
    OnClientDisconnectedEvent.Raise(clientId);
    --_clientCount;
    if (!seat) {
        return;
    }
    // Clearing the flag keeps turns from being sent to the lost connection. The status message
    // must go out while the seat still has its client id, since it names the player by that id.
    // The seat itself stays in the list, with its token and number, for the player's return.
    seat->Ready = false;
    SendClientStatusMessage(seat, false);
    // Transports hand the id to the next client that connects, whose messages must not count for this seat.
    seat->ClientId = 0;
    if (ServerConfig->FinishOnClientDisconnection) {
        CheckAllPlayersEnded();
    }
}

void LockstepNetworkServer::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    // The first id is the sender's. Without one, a message cannot be tied to a seat and is
    // ignored.
    if (!data.ClientIds || data.ClientIds->empty()) {
        return;
    }
    const std::uint8_t sender = data.ClientIds->front();
    // What one client sends must not reach the others' match: a message that does not read is dropped.
    try {
        // As on the client, the length checks need a reader that knows its remaining size, so
        // other readers are buffered first.
        if (dynamic_cast<IO::SystemBinaryReader*>(&reader)) {
            Receive(sender, data, reader);
        } else {
            IO::SystemBinaryReader payload(IO::IReaderExtensions::ReadCompleteByteArray(reader));
            Receive(sender, data, payload);
        }
    } catch (const std::exception& failure) {
        SendCustomLog("Unreadable message", LogLevel::Error,
                      AttrDic::Of({{LogMessageClientIDKey, int{sender}},
                                   {"message_type", int{data.MessageType}},
                                   {ParamDetail, failure.what()}}));
    }
}

void LockstepNetworkServer::Receive(std::uint8_t sender, const NetworkMessageData& data, IO::IReader& reader) {
    switch (data.MessageType) {
    case LockstepMsgType::Command:
        OnCommand(sender, reader);
        break;
    case LockstepMsgType::PlayerReady:
        OnPlayerReady(sender, reader);
        break;
    case LockstepMsgType::PlayerFinish:
        OnPlayerFinish(sender, reader);
        break;
    default:
        // Types without a case go to the game's receiver, including those that the server itself
        // sends, such as Turn. With no receiver they are dropped.
        if (_receiver) {
            _receiver->OnMessageReceived(data, reader);
        }
    }
}

void LockstepNetworkServer::OnCommand(std::uint8_t sender, IO::IReader& reader) {
    const Ref<ClientData> seat = FindClientByClientId(sender);
    // A command counts only from a connection that has a ready seat; others are dropped before
    // they are decoded.
    if (!seat || !seat->Ready) {
        return;
    }
    const auto command = Make<ServerCommandData>();
    command->Deserialize(reader);
    // Set after reading, so the connection decides whose command it is, whatever the message
    // contains.
    command->PlayerNumber = seat->PlayerNumber;
    // The entry serves OnLocalClientCommandFailed and is removed when the local client applies the
    // turn. Without a local client nothing would remove it, and entries would pile up during the
    // match. It is stored before the command is passed on, so the sender is known by the time the
    // command is applied.
    if (_localClient) {
        _commandSenders.Set(command->Id, seat->PlayerNumber);
    }
    _serverLockstep->AddCommand(command);
}

Ref<LockstepNetworkServer::ClientData> LockstepNetworkServer::AddSeat(const std::string& token) {
    const auto seat = Make<ClientData>();
    seat->PlayerToken = token;
    // The number is chosen before the seat joins the list; otherwise the seat's initial number
    // would count as taken by the seat itself.
    seat->PlayerNumber = FreePlayerNumber();
    _clients.push_back(seat);
    return seat;
}

// Seats a new player, brings a known one back or moves a seat to a new connection, depending on
// whether the token is known and which client id the seat holds. With the server at turn 40, a
// claimed turn from 0 to 40 is accepted, while -1 or 41 is refused before any seat is touched.
void LockstepNetworkServer::OnPlayerReady(std::uint8_t sender, IO::IReader& reader) {
    PlayerReadyMessage message;
    message.Deserialize(reader);
    // A client holds no turn beyond the current one; a turn outside that range would have the whole history, or
    // billions of empty turns, sent to it.
    if (message.CurrentTurn < 0 || message.CurrentTurn > CurrentTurnNumber()) {
        SendCustomLog("Refused a player's readiness at an impossible turn", LogLevel::Error,
                      AttrDic::Of({{LogMessageClientIDKey, int{sender}},
                                   {LogMessagePlayerIDKey, PlayerTokenDigest(message.PlayerId)},
                                   {TurnNumberParam, message.CurrentTurn}}));
        return;
    }
    Ref<ClientData> seat = FindClientByPlayerId(message.PlayerId);
    const bool returning = static_cast<bool>(seat);
    if (!returning) {
        seat = AddSeat(message.PlayerId);
    }
    // A player may come back on a new connection before the server has noticed that the old one is gone: the seat
    // then moves to the new one, which starts like any returning player's.
    const bool sameConnection = seat->ClientId == sender;
    // Overwritten only after the comparison above, which needs the old id.
    seat->ClientId = sender;
    seat->Version = message.Version;
    // A seat that lost its connection holds no id until now: the others are told the one it plays under.
    if (returning && ++seat->Connections >= 2) {
        SendClientStatusMessage(seat, true);
    }
    // A repeated message on the same connection must not start the client again or resend the
    // history. A player who has already finished is not made ready again.
    if ((seat->Ready && sameConnection) || HasClientFinished(seat)) {
        return;
    }
    const bool running = _serverLockstep->Running();
    if (running) {
        // The history sent below holds the empty turns of a batch not yet announced; announced later as well, they
        // would count twice for this player.
        _serverLockstep->FlushPendingEmptyTurns();
    }
    // Has to precede CheckAllPlayersReady, which counts the ready seats.
    seat->Ready = true;
    if (!running) {
        CheckAllPlayersReady();
        return;
    }
    // In a running match the start comes first and then the turns after the last one the client
    // holds. Before the match runs nothing is sent here, as DoStartLockstep sends the start to the
    // connected seats.
    SendClientStart(seat);
    for (const Ref<ServerTurnData>& turn : _serverLockstep->GetTurnsEnumerator(message.CurrentTurn)) {
        SendTurn(seat->ClientId, turn);
    }
}

void LockstepNetworkServer::SendClientStatusMessage(const Ref<ClientData>& seat, bool connected) {
    if (!Running()) {
        return;
    }
    const auto lower = [](std::string text) {
        // Going through unsigned char matters because std::tolower is undefined for most negative
        // values, and a plain char may be negative for bytes above 127.
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    const std::string token = lower(seat->PlayerToken);
    for (const Ref<ClientData>& other : _clients) {
        // Only ready seats are told, and not the player concerned. Tokens are compared without
        // regard to case.
        if (other->Ready && lower(other->PlayerToken) != token) {
            Send(other->ClientId, LockstepMsgType::ClientConnectionStatus,
                 ClientChangedConnectionStatusMessage(seat->ClientId, connected));
        }
    }
}

void LockstepNetworkServer::CheckAllPlayersReady() {
    if (_serverLockstep->Running()) {
        return;
    }
    const int ready = ReadyPlayerCount();
    // With MaxPlayers at 2, one ready player waits for the other unless
    // AllowMatchStartWithOnePlayerReady is set. The local player counts towards the number.
    if (ready == MaxPlayers() || (ready > 0 && ServerConfig->AllowMatchStartWithOnePlayerReady)) {
        StartLockstep();
    }
}

bool LockstepNetworkServer::MatchmakingActive() const {
    return ServerConfig->MatchmakingEnabled && _matchmaking && _matchmaking->Enabled();
}

void LockstepNetworkServer::StartLockstep() {
    SendCustomLog("Start");
    if (_matchEnded) {
        SendCustomLog("Trying to Start a match that has already ended!", LogLevel::Error);
    }
    // Raised before the player and match ids are read, so changes that listeners make to them
    // still take effect.
    BeforeMatchStarts.Raise();
    if (MatchmakingActive()) {
        const std::vector<std::string> ids = PlayerIds();
        if (!ids.empty() && !MatchId().empty()) {
            const auto versions = Make<AttrDic>();
            for (const Ref<ClientData>& seat : _clients) {
                // Seats that gave no version are left out rather than listed with an empty one.
                if (!seat->Version.empty()) {
                    versions->SetValue(seat->PlayerToken, seat->Version);
                }
            }
            _matchmaking->SetClientsVersions(versions);
            _matchmaking->LoadInfo(MatchId(), ids);
            // The lockstep does not start here: it waits for the matchmaking service, which has
            // this object as its delegate. Without players or a match id there is nothing to ask
            // it for, and the match starts directly.
            return;
        }
    }
    DoStartLockstep();
}

void LockstepNetworkServer::DoStartLockstep() {
    SendCustomLog("Starting Lockstep Server");
    // Chosen so that clients begin at minus the start delay. With a simulation delay of 1000 and a
    // start delay of 3000, a server clock at -2000 makes ClientUpdateTime -3000, which gives
    // clients 3000 to get ready before time 0.
    _serverLockstep->Start(ServerConfig->ClientSimulationDelay - ServerConfig->ClientStartDelay);
    if (SendMetric) {
        SendMetric(Make<Metric>(MetricType::Counter, MatchStartMetricName, 1));
    }
    if (SendTrack) {
        SendTrack(MatchStartMetricName,
                  AttrDic::Of({{LogMessageUniqueIDKey, MatchId()},
                               {ParamServerConfig, ServerConfig->ToAttr()},
                               {ParamConfig, Config()->ToAttr()}}),
                  {});
    }
    // Follows the server's Start, because the start message takes the clients' time from the
    // running server clock.
    for (const Ref<ClientData>& seat : _clients) {
        SendClientStart(seat);
    }
    if (_localClient) {
        // The local client gets the same time directly, with no message and so no travel time to
        // add.
        _localClient->Start(ClientUpdateTime());
    }
}

void LockstepNetworkServer::SendClientStart(const Ref<ClientData>& seat) {
    // A disconnected player has nowhere to send to, and gets the start from OnPlayerReady on
    // coming back to a running match.
    if (seat->ClientId == 0) {
        return;
    }
    // Timestamp and client time are taken together, so that the client can add the time that has
    // passed since.
    Send(seat->ClientId, LockstepMsgType::ClientStart,
         ClientStartMessage(_server->GetTimestamp(), ClientUpdateTime(), PlayerIdsFor(seat)));
}

void LockstepNetworkServer::OnServerTurnReady(const Ref<ServerTurnData>& turn) {
    for (const Ref<ClientData>& seat : _clients) {
        // The flag is enough as a test, because a disconnection clears it together with the client
        // id.
        if (seat->Ready) {
            SendTurn(seat->ClientId, turn);
        }
    }
}

void LockstepNetworkServer::OnServerEmptyTurnsReady(int count) {
    for (const Ref<ClientData>& seat : _clients) {
        if (seat->Ready) {
            // A single message stands for the whole batch: 20 turns without commands cost each
            // client one message instead of 20.
            Send(seat->ClientId, LockstepMsgType::EmptyTurns, EmptyTurnsMessage(count));
        }
    }
}

void LockstepNetworkServer::SendTurn(std::uint8_t clientId, const Ref<ServerTurnData>& turn) {
    // A missing or empty turn goes out as a run of one, so the client still counts it. Only a turn
    // that exists and has commands is sent in full.
    if (ServerTurnData::IsNullOrEmpty(turn)) {
        Send(clientId, LockstepMsgType::EmptyTurns, EmptyTurnsMessage(1));
    } else {
        Send(clientId, LockstepMsgType::Turn, *turn);
    }
}

void LockstepNetworkServer::Send(std::uint8_t clientId, std::uint8_t type, const IO::INetworkShareable& body) {
    Network::NetworkMessageSenderExtensions::SendMessage(
        *_server, NetworkMessageData{type, false, NetworkMessageData::Ids({clientId}), 0}, body);
}

void LockstepNetworkServer::RegisterLocalClient(const Ref<LockstepClient>& client,
                                                const Ref<LockstepCommandFactory>& factory) {
    // Unhooks an earlier local client first, so that its events no longer arrive here. This also
    // clears the local player's readiness, so LocalPlayerReady has to be called after the
    // registration, not before.
    UnregisterLocalClient();
    _localClient = client;
    _localFactory = factory;
    client->CommandFailed.Add(this, &LockstepNetworkServer::OnLocalClientCommandFailed);
    client->TurnApplied.Add(this, &LockstepNetworkServer::OnLocalClientTurnApplied);
    _serverLockstep->RegisterLocalClient(client, factory);
}

void LockstepNetworkServer::UnregisterLocalClient() {
    _serverLockstep->UnregisterLocalClient();
    // The handlers come off while the reference is still there, as it is the only way to reach the
    // client's events.
    if (_localClient) {
        _localClient->CommandFailed.Remove(this, &LockstepNetworkServer::OnLocalClientCommandFailed);
        _localClient->TurnApplied.Remove(this, &LockstepNetworkServer::OnLocalClientTurnApplied);
    }
    _localClient = nullptr;
    _localFactory = nullptr;
    _localClientData->Ready = false;
}

void LockstepNetworkServer::OnLocalClientTurnApplied(const Ref<ClientTurnData>& turn, int /*processDuration*/) {
    for (const Ref<ClientCommandData>& command : turn->Commands()) {
        // The senders of applied commands are no longer needed, and dropping them keeps the map
        // small over a long match.
        _commandSenders.Remove(command->Id);
    }
}

void LockstepNetworkServer::OnLocalClientCommandFailed(const Base::Error& error, const Ref<ClientCommandData>& record) {
    const std::uint8_t player = _commandSenders.GetOr(record->Id, 0);
    const Base::Error failure(CommandFailedErrorCode, fmt::format(CommandFormat, error.Msg), error.Detail.value_or(""));
    // A listener learns which player's command failed. With no listener the error goes to Fail
    // instead, so it does not pass unnoticed.
    if (CommandFailed.HasListeners()) {
        CommandFailed.Raise(failure, player);
    } else {
        Fail(failure);
    }
}

void LockstepNetworkServer::LocalPlayerReady(const std::string& playerId) {
    // An empty id keeps the token that the local player already has.
    if (!playerId.empty()) {
        _localClientData->PlayerToken = playerId;
    }
    // Has to be picked before the Ready flag is set. Once ready, the local player's number counts
    // as taken, so FreePlayerNumber would pass over the very number that player holds.
    const std::uint8_t number = FreePlayerNumber();
    _localClientData->Ready = true;
    if (!_serverLockstep->Running()) {
        _localClientData->PlayerNumber = number;
        if (_localClient) {
            _localClient->PlayerNumber = number;
        }
        CheckAllPlayersReady();
    } else if (_localClient) {
        // Joining a running match takes the history first and the clock after it, so the engine
        // already has the past turns when it starts.
        Replay(_localClient, _localFactory);
        _localClient->Start(ClientUpdateTime());
    }
}

void LockstepNetworkServer::ReplayLocalClient() {
    if (_localClient) {
        Replay(_localClient, _localFactory);
    }
}

// Feeds in the whole history from the first turn, without regard to what the client already holds.
// The factory turns the server's commands into the client's own, so it has to be the one
// registered with that client.
void LockstepNetworkServer::Replay(const Ref<LockstepClient>& client, const Ref<LockstepCommandFactory>& factory) {
    for (const Ref<ServerTurnData>& turn : GetLockstepTurnsEnumerator()) {
        client->AddConfirmedTurn(turn->ToClient(*factory));
    }
}

std::vector<Ref<ServerTurnData>> LockstepNetworkServer::GetLockstepTurnsEnumerator() const {
    // The argument is the last turn already held, as in OnPlayerReady, so 0 asks for the history
    // from its beginning.
    return _serverLockstep->GetTurnsEnumerator(0);
}

} // namespace Tessaro::Lockstep
