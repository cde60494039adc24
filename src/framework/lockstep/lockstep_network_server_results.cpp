// How a match ends: the players' results, the game's judgement and corrections, and the answers of the matchmaking
// service.
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/core/base/debug_utils.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"
#include "framework/lockstep/lockstep_network_server.h"
#include "framework/lockstep/lockstep_server.h"

#include <fmt/core.h>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::ServerEvents::LogLevel;
using Tessaro::ServerEvents::Metric;
using Tessaro::ServerEvents::MetricType;

namespace Tessaro::Lockstep {

namespace {

// Takes the bytes one for one as characters: nothing checks or converts the encoding, and an empty
// vector gives an empty string.
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

/// The keys of one parameter dictionary of a request, flattened for a log under a base key.
void AddServerNotificationLogData(AttrDic& dic, const Ref<AttrDic>& data, const std::string& baseKey) {
    using Server = LockstepNetworkServer;
    dic.Set(fmt::format(Server::ParamLogMatchID, baseKey, Server::LogMessageMatchIDKey),
            data->Get(Server::LogMessageMatchIDKey));
    int i = 0;
    // Players are numbered by their place in the dictionary, from 0. Their own keys are left out
    // of the log.
    for (const auto& [player, entry] : data->Get(Server::ParamPlayers)->AsDic()) {
        int j = 0;
        for (const auto& [key, value] : entry->AsDic()) {
            if (key == Server::ParamDuration || key == Server::ParamModified) {
                dic.Set(fmt::format(Server::ParamLogPlayersFormat, baseKey, i, key), value);
            } else {
                // The name of any other entry is dropped and only its value kept, under a running
                // number: the first two of player 0 become "params.players0.flags0" and
                // "params.players0.flags1". `j` moves on only here, so duration and modified leave
                // no gaps.
                dic.Set(fmt::format(Server::ParamLogPlayersFlagsFormat, baseKey, i, Server::ParamFlags, j++), value);
            }
        }
        ++i;
    }
    dic.Set(fmt::format(Server::ParamLogModified, baseKey, Server::ParamModified), data->Get(Server::ParamModified));
}

} // namespace

std::string LockstepNetworkServer::WithoutTokens(std::string text) const {
    const auto redact = [&](const std::string& token) {
        // An empty token would be found at every position, and the loop below would insert digests
        // without end.
        if (token.empty()) {
            return;
        }
        const std::string digest = PlayerTokenDigest(token);
        // The search goes on behind the inserted digest, so a digest that happened to contain the
        // token could not be replaced again and again.
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + digest.size())) {
            text.replace(at, token.size(), digest);
        }
    };
    for (const Ref<ClientData>& seat : _clients) {
        redact(seat->PlayerToken);
    }
    // The local player's seat is a field of its own, so its token is replaced separately.
    redact(_localClientData->PlayerToken);
    return text;
}

// A seat has finished once a result is stored under its player number. A null seat or one without
// a token never counts, even if a result exists for that number.
bool LockstepNetworkServer::HasClientFinished(const Ref<ClientData>& seat) const {
    return seat && !seat->PlayerToken.empty() && PlayerResults.Contains(seat->PlayerNumber);
}

int LockstepNetworkServer::FinishedPlayerCount() const {
    const auto finished =
        std::ranges::count_if(_clients, [&](const Ref<ClientData>& seat) { return HasClientFinished(seat); });
    return static_cast<int>(finished) + (HasClientFinished(_localClientData) ? 1 : 0);
}

void LockstepNetworkServer::OnPlayerFinish(std::uint8_t sender, IO::IReader& reader) {
    const Ref<ClientData> seat = FindClientByClientId(sender);
    // The first result of a seat stands: a repeated message is dropped before its body is read, as
    // is one from a connection without a seat.
    if (!seat || HasClientFinished(seat)) {
        return;
    }
    AttrMessage message;
    message.Deserialize(reader);
    PlayerResults.Set(seat->PlayerNumber, message.Data);
    CheckAllPlayersEnded();
}

void LockstepNetworkServer::LocalPlayerFinish(const Ref<Attr>& result) {
    PlayerResults.Set(_localClientData->PlayerNumber, result);
    CheckAllPlayersEnded();
}

void LockstepNetworkServer::OnClientMatchEnd() {
    CheckAllPlayersEnded();
}

// Seats that are not ready don't hold up the end. With nobody ready this is true, so the caller
// first makes sure that at least one player has finished.
bool LockstepNetworkServer::EveryReadyPlayerFinished() const {
    const bool seatsDone = std::ranges::all_of(
        _clients, [&](const Ref<ClientData>& seat) { return !seat->Ready || HasClientFinished(seat); });
    return seatsDone && (!_localClientData->Ready || HasClientFinished(_localClientData));
}

// Decides whether the match ends now. It ends at once when every ready player has finished;
// otherwise `HasMatchEnded` must agree. With two ready players and one result, a true answer ends
// the match, a false one starts the time-out, and without the callback the match simply goes on.
void LockstepNetworkServer::CheckAllPlayersEnded() {
    if (!_serverLockstep->Running() || FinishedPlayerCount() == 0) {
        return;
    }
    // Counting would let a finished player who left stand in for one who still plays.
    if (!EveryReadyPlayerFinished()) {
        if (!HasMatchEnded) {
            return;
        }
        if (!HasMatchEnded()) {
            const Ref<AttrDic> context = AttrDic::Of({{TurnNumberParam, CurrentTurnNumber()}});
            for (const Ref<ClientData>& seat : _clients) {
                context->SetValue(fmt::format(PlayerFinishedIDKey, seat->PlayerNumber), HasClientFinished(seat));
            }
            context->SetValue(ParamDetail, Base::DebugUtils::ComposeStackTrace());
            SendCustomLog("Player said that match ended but game says it had not.", LogLevel::Debug, context);
            // Each refusal stamps the time anew, so the wait in `CheckMatchEndTimeout` counts from
            // the latest one.
            _matchEndTimeOut = Utils::TimeUtils::TimestampMilliseconds();
            return;
        }
    }
    EndLockstep();
}

void LockstepNetworkServer::CheckMatchEndTimeout() {
    if (!_serverLockstep->Running() || !_matchEndTimeOut) {
        return;
    }
    const std::int64_t waited = Utils::TimeUtils::TimestampMilliseconds() - *_matchEndTimeOut;
    // The setting is in seconds and the clock in milliseconds: a setting of 5 ends the match once
    // 5000 ms have passed. Widening before the multiplication keeps a large setting from
    // overflowing an int.
    if (waited >= std::int64_t{ServerConfig->MatchEndedWithoutConfirmationTimeout} * 1000) {
        SendCustomLog("Timed Out After Player Said Game Was Over", LogLevel::Error);
        EndLockstep();
    }
}

// Results are stored by player number but leave the server by token. A result whose number has no
// seat, or whose seat has no token, is left out.
Ref<AttrDic> LockstepNetworkServer::ResultsByToken(bool digestKeys) const {
    const auto results = Make<AttrDic>();
    for (const auto& [number, result] : PlayerResults) {
        const Ref<ClientData> seat = FindClientByPlayerNumber(number);
        if (seat && !seat->PlayerToken.empty()) {
            results->Set(digestKeys ? PlayerTokenDigest(seat->PlayerToken) : seat->PlayerToken, result);
        }
    }
    return results;
}

void LockstepNetworkServer::EndLockstep() {
    _matchEnded = true;
    // The server's own engine is updated with the accumulator, so after a stall it can be behind the players whose
    // results end the match; it plays the turns it holds before stopping, so that its state is the match's end too.
    if (_localClient && _serverLockstep->Running()) {
        _localClient->PlayConfirmedTurns();
    }
    _serverLockstep->Stop();
    _matchEndTimeOut.reset();

    // The handlers of `MatchFinished` get the map itself and may change results in place, so deep
    // copies taken beforehand are what a correction is measured against.
    std::vector<std::pair<std::uint8_t, Ref<Attr>>> copies;
    for (const auto& [number, result] : PlayerResults) {
        copies.emplace_back(number, Attr::Copy(result));
    }
    const auto customData = Make<AttrDic>();
    MatchFinished.Raise(PlayerResults, customData);
    // Built after the event, so that the players or the service receive the corrected results.
    const Ref<AttrDic> results = ResultsByToken(false);

    bool corrected = false;
    for (const auto& [number, copy] : copies) {
        const Ref<Attr>* current = PlayerResults.Find(number);
        if (!current) {
            break;
        }
        if (!Attr::AreEqual(*current, copy)) {
            corrected = true;
            break;
        }
    }
    // The metric and the tracking event share this name, so a corrected match is counted under its
    // own name instead of the normal one.
    const char* name = corrected ? MatchEndCorrectedMetricName : MatchEndMetricName;
    if (SendMetric) {
        SendMetric(Make<Metric>(MetricType::Counter, name, 1));
    }
    if (SendTrack) {
        // Tracking names the players by digest: the tokens would let whoever reads it play their seats.
        const Ref<AttrDic> tracked = ResultsByToken(true);
        const Ref<AttrDic> data = AttrDic::Of({{LogMessageUniqueIDKey, MatchId()}, {ParamMatchResult, tracked}});
        if (corrected) {
            data->Set(ParamMatchResultCorrected, tracked->Clone());
        }
        SendTrack(name, data, {});
    }
    SendCustomLog("Ended");

    // Without matchmaking the players get their results right away. With it the results go to the
    // service first, and the players are told when its answer arrives through `OnResultsReceived`.
    // The service is notified only if both the results and the handlers' custom data hold
    // something.
    if (!MatchmakingActive()) {
        SendResults(results);
    } else if (_clients.empty()) {
        SendCustomLog("Match had no clients!", LogLevel::Error);
    } else if (results->Count() > 0 && customData->Count() > 0) {
        _matchmaking->NotifyResults(MatchId(), results, customData);
    } else {
        SendCustomLog("Player Result or Custom Data is Empty!", LogLevel::Error);
    }
}

void LockstepNetworkServer::SendResults(const Ref<AttrDic>& results) {
    if (!results) {
        return;
    }
    for (const Ref<ClientData>& seat : _clients) {
        // Each player is sent only their own result. Seats without a connection, and those whose
        // token the results don't name, are passed over.
        if (seat->ClientId != 0 && results->ContainsKey(seat->PlayerToken)) {
            Send(seat->ClientId, LockstepMsgType::ClientEnd, AttrMessage(results->Get(seat->PlayerToken)));
        }
    }
}

void LockstepNetworkServer::OnMatchInfoReceived(const std::vector<std::uint8_t>& matchInfo) {
    // A player who drops and returns while the service is asked asks it again; a second answer would start the
    // running match over under every player.
    if (_serverLockstep->Running()) {
        return;
    }
    Ref<AttrDic> info;
    // An answer that can't be parsed is reported as a matchmaking error, and the match does not
    // start from it.
    try {
        info = JsonAttrParser().ParseString(Text(matchInfo))->AsDic();
    } catch (const std::exception& failure) {
        OnError(Base::Error(fmt::format("The match information does not read: {0}", failure.what())));
        return;
    }
    int missingTokens = 0;
    // Keys count from 1: with two players the loop reads "player1_token" and "player2_token", and
    // the account ids from "player_1" and "player_2".
    for (int i = 1; i <= MaxPlayers(); ++i) {
        const std::string tokenKey = fmt::format(PlayerTokenKey, i);
        if (!info->ContainsKey(tokenKey)) {
            ++missingTokens;
            continue;
        }
        const std::string token = info->Get(tokenKey)->ToString();
        // A player who already has a seat keeps it; a new one is added only for a token not seen
        // before.
        Ref<ClientData> seat = FindClientByPlayerId(token);
        if (!seat) {
            seat = AddSeat(token);
        }
        if (const std::string playerKey = fmt::format(PlayerIDKey, i); info->ContainsKey(playerKey)) {
            seat->PlayerId = info->Get(playerKey)->AsDic()->GetValue(LogMessageIDKey)->ToLong();
        }
    }
    // Logged once every seat is known: the body holds the tokens of the others, which the log names by digest.
    if (const auto response = _matchmaking ? _matchmaking->InfoResponse() : nullptr) {
        for (; missingTokens > 0; --missingTokens) {
            SendCustomLog("Match Info response has no Player Token", LogLevel::Debug,
                          AttrDic::Of({{ParamResponseBody, WithoutTokens(response->BodyText())}}));
        }
    }
    // Listeners get the raw answer once the seats are filled and before the start begins.
    MatchStarted.Raise(matchInfo);
    DoStartLockstep();
}

// Without a listener the error is neither raised nor logged.
void LockstepNetworkServer::RaiseError(const Base::Error& error) {
    if (!ErrorProduced.HasListeners()) {
        return;
    }
    ErrorProduced.Raise(error);
    SendServerOnErrorLog();
}

// Wraps the service's error in this class's own code and prefix: "timeout" becomes "Matchmaking:
// timeout" with code 301.
void LockstepNetworkServer::OnError(const Base::Error& err) {
    RaiseError(
        Base::Error(MatchmakingErrorCode, fmt::format(LogMessageMatchmakingFormat, err.Msg), err.Detail.value_or("")));
}

void LockstepNetworkServer::OnNetworkError(const Base::Error& err) {
    RaiseError(Base::Error(NetworkErrorCode, fmt::format(LogMessageNetworkFormat, err.ToString())));
}

// Logs the failed matchmaking exchange, if there is one. A failed results notification takes
// precedence over a failed match information request; when neither response holds an error,
// nothing is logged.
void LockstepNetworkServer::SendServerOnErrorLog() {
    if (!_matchmaking) {
        return;
    }
    Ref<Network::HttpRequest> request;
    Ref<Network::HttpResponse> response;
    if (const auto notify = _matchmaking->NotifyResponse(); notify && notify->HasError()) {
        request = _matchmaking->NotifyRequest();
        response = notify;
    } else if (const auto info = _matchmaking->InfoResponse(); info && info->HasError()) {
        request = _matchmaking->InfoRequest();
        response = info;
    } else {
        return;
    }
    const auto context = Make<AttrDic>();
    if (request && request->Body()) {
        // Bodies can name players by token, so they go through `WithoutTokens` before they reach
        // the log.
        context->SetValue(ParamBody, WithoutTokens(Text(*request->Body())));
    }
    context->SetValue(LogMessageMatchIDKey, MatchId());
    if (request) {
        const std::pair<const char*, Ref<AttrDic>> params[] = {{ParamsTypeBody, request->BodyParams()},
                                                               {ParamsTypeParams, request->Params()},
                                                               {ParamsTypeQuery, request->QueryParams()}};
        for (const auto& [type, dictionary] : params) {
            if (dictionary) {
                AddServerNotificationLogData(*context, dictionary, type);
            }
        }
    }
    if (!response->Body().empty()) {
        context->SetValue(ParamResponseBody, WithoutTokens(response->BodyText()));
    }
    SendCustomLog("Match End Notification Error", LogLevel::Error, context);
}

void LockstepNetworkServer::Fail(const Base::Error& error) {
    _server->Fail(error);
    Stop();
}

// Stopping a running match is a full end: results are gathered, `MatchFinished` is raised and the
// results are passed on. When the match is no longer running, only the log entry and the local
// player's readiness are left to do.
void LockstepNetworkServer::Stop() {
    SendCustomLog("Stopped");
    if (_serverLockstep->Running()) {
        EndLockstep();
    }
    _localClientData->Ready = false;
}

void LockstepNetworkServer::Dispose() {
    // Comes first because ending a running match still needs the local client, the transport and
    // the matchmaking service, which are detached below.
    Stop();
    _server->RegisterReceiver(nullptr);
    _server->RemoveDelegate(Ref<Network::INetworkServerDelegate>(this));
    // The turn handlers are removed before the lockstep server is disposed, so it can't call back
    // into this object from then on.
    _serverLockstep->TurnReady.Remove(this, &LockstepNetworkServer::OnServerTurnReady);
    _serverLockstep->EmptyTurnsReady.Remove(this, &LockstepNetworkServer::OnServerEmptyTurnsReady);
    if (_matchmaking) {
        _matchmaking->RemoveDelegate(Ref<Matchmaking::IMatchmakingServerDelegate>(this));
    }
    _serverLockstep->Dispose();
    UnregisterLocalClient();
}

} // namespace Tessaro::Lockstep
