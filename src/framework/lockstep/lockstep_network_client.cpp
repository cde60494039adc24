/*
 * Connects a LockstepClient to the transport: the server's messages go into the engine, and the
 * engine's commands go out. Incoming data runs from OnMessageReceived through Receive to the code
 * for its type. A match goes through setup, readiness, start, turns and end, and two flags hold
 * the readiness back until both the caller has asked for it and the server's setup has arrived.
 * The constructor hooks this object to the transport and the engine, and Dispose unhooks it.
 */
#include "framework/lockstep/lockstep_network_client.h"

#include "framework/core/random/random_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"
#include "framework/network/stats/network_stats.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Network::NetworkMessageData;

namespace Tessaro::Lockstep {

// PlayerId starts as a generated token. A caller with a token issued elsewhere has to set it
// before SendPlayerReady, because the server finds the seat by the token in that message and
// OnStart looks for the same token in the list of players.
LockstepNetworkClient::LockstepNetworkClient(Ref<Network::INetworkClient> client, Ref<LockstepClient> clientLockstep,
                                             Ref<LockstepCommandFactory> factory)
    : PlayerId(Utils::RandomUtils::GenerateSecurityToken()),
      _network(std::move(client)),
      _commandFactory(std::move(factory)),
      _lockstep(std::move(clientLockstep)) {
    _network->RegisterReceiver(Ref<Network::INetworkMessageReceiver>(this));
    _network->AddDelegate(Ref<Network::INetworkClientDelegate>(this));
    _lockstep->CommandAdded.Add(this, &LockstepNetworkClient::OnCommandAdded);
    _lockstep->StartScheduled.Add(this, &LockstepNetworkClient::OnLockstepStarts);
}

LockstepNetworkClient::~LockstepNetworkClient() = default;

bool LockstepNetworkClient::Running() const {
    return _network->Connected() && _lockstep->Running();
}

std::uint8_t LockstepNetworkClient::PlayerNumber() const {
    return _lockstep->PlayerNumber;
}

void LockstepNetworkClient::SetPlayerNumber(std::uint8_t number) {
    _lockstep->PlayerNumber = number;
}

// Undoes the four registrations of the constructor; the destructor does none of this itself. The
// game's receiver stays registered here.
void LockstepNetworkClient::Dispose() {
    _network->RegisterReceiver(nullptr);
    _network->RemoveDelegate(Ref<Network::INetworkClientDelegate>(this));
    _lockstep->CommandAdded.Remove(this, &LockstepNetworkClient::OnCommandAdded);
    _lockstep->StartScheduled.Remove(this, &LockstepNetworkClient::OnLockstepStarts);
}

void LockstepNetworkClient::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    // A message that does not read is dropped and reported; the match goes on with the next one.
    try {
        // The length checks in LockstepReading need a reader that knows how many bytes are left.
        // Another kind of reader is therefore first read to its end into a buffer, and the message
        // is decoded from that.
        if (dynamic_cast<IO::SystemBinaryReader*>(&reader)) {
            Receive(data, reader);
        } else {
            IO::SystemBinaryReader payload(IO::IReaderExtensions::ReadCompleteByteArray(reader));
            Receive(data, payload);
        }
    } catch (const std::exception& failure) {
        ErrorProduced.Raise(
            Base::Error("Unreadable message " + std::to_string(data.MessageType) + ": " + failure.what()));
    }
}

void LockstepNetworkClient::Receive(const NetworkMessageData& data, IO::IReader& reader) {
    switch (data.MessageType) {
    case LockstepMsgType::Turn: {
        const auto turn = Make<ClientTurnData>();
        turn->Deserialize(*_commandFactory, reader);
        _lockstep->AddConfirmedTurn(turn);
        break;
    }
    case LockstepMsgType::EmptyTurns: {
        EmptyTurnsMessage message;
        message.Deserialize(reader);
        _lockstep->AddConfirmedEmptyTurns(message);
        break;
    }
    case LockstepMsgType::ClientSetup:
        OnSetup(reader);
        break;
    case LockstepMsgType::ClientStart:
        OnStart(reader);
        break;
    case LockstepMsgType::ClientEnd:
        OnEnd(reader);
        break;
    default:
        // ClientConnectionStatus has no case above, so it too ends up with the game's receiver.
        // Without a receiver such messages are dropped silently.
        if (_receiver) {
            _receiver->OnMessageReceived(data, reader);
        }
    }
}

void LockstepNetworkClient::OnSetup(IO::IReader& reader) {
    ClientSetupMessage message(Make<LockstepConfig>(), Make<LockstepGameParams>());
    // Reading goes into fresh records first. If it throws, the engine keeps its records and the
    // setup does not count as received.
    message.Deserialize(reader);
    _clientSetupReceived = true;
    _lockstep->Config = message.Config;
    _lockstep->GameParams = message.GameParams;
    // Covers a player who was declared ready before the setup arrived.
    TrySendPlayerReady();
}

void LockstepNetworkClient::SendPlayerReady() {
    // The request is only noted here. If the transport or the setup is not there yet, OnSetup
    // tries again later.
    _sendPlayerReadyPending = true;
    TrySendPlayerReady();
}

void LockstepNetworkClient::TrySendPlayerReady() {
    if (!_network->Connected() || !_clientSetupReceived || !_sendPlayerReadyPending) {
        return;
    }
    // Cleared on sending, so one call of SendPlayerReady leads to at most one message, and a later
    // setup does not repeat it.
    _sendPlayerReadyPending = false;
    // The last turn it holds rather than the last it applied: the server then sends only the turns after those, and
    // the confirmed turns it has not applied yet keep their numbers.
    Send(LockstepMsgType::PlayerReady,
         PlayerReadyMessage(PlayerId, _lockstep->LastConfirmedTurnNumber(), ClientVersion));
    PlayerReadySent.Raise();
}

void LockstepNetworkClient::OnStart(IO::IReader& reader) {
    ClientStartMessage message;
    message.Deserialize(reader);
    // StartTime was right when the message left, so the time it spent on the way is added. With a
    // StartTime of -3000 and a delay of 60, the engine starts at -2940.
    const int start = message.StartTime + _network->GetDelay(message.ServerTimestamp);
    _playerIds = message.PlayerIds;
    const auto found = std::ranges::find(_playerIds, PlayerId);
    // The position in the list is the player number: a token found at index 2 makes this player
    // number 2. The server sends the other players' entries as digests, so only the own token can
    // match. A token that is not in the list gives 255.
    _lockstep->PlayerNumber =
        found == _playerIds.end() ? std::uint8_t{255} : static_cast<std::uint8_t>(found - _playerIds.begin());
    _lockstep->Start(start);
    // Raised last, so that listeners already find the player ids and the number in place.
    StartScheduled.Raise(start);
}

void LockstepNetworkClient::OnEnd(IO::IReader& reader) {
    // Done first, so that the figures are taken before the listeners of EndReceived and the
    // engine's Stop can affect them.
    SendNetworkStats();
    AttrMessage message;
    message.Deserialize(reader);
    EndReceived.Raise(message.Data);
    _lockstep->Stop();
}

void LockstepNetworkClient::SendPlayerFinish(const Ref<Attr>& data) {
    // Once the engine has stopped, no result goes out and PlayerFinishSent is not raised.
    if (!_lockstep->Running()) {
        return;
    }
    // AttrMessage can serve as the body because it writes the same bytes as PlayerFinishedMessage.
    Send(LockstepMsgType::PlayerFinish, AttrMessage(data));
    PlayerFinishSent.Raise(data);
}

void LockstepNetworkClient::OnCommandAdded(const Ref<ClientCommandData>& command) {
    const Ref<Network::INetworkMessage> message =
        _network->CreateMessage(NetworkMessageData{LockstepMsgType::Command, false, nullptr, 0});
    // A command needs the factory to write itself, so it does not fit Send, which takes an
    // INetworkShareable. It is written straight into the message's own writer instead.
    command->Serialize(*_commandFactory, *message->Writer());
    message->Send();
}

void LockstepNetworkClient::OnLockstepStarts(bool reconnect) {
    if (SendTrack) {
        SendTrack(
            "log_battle_start_lockstep",
            AttrDic::Of(
                {{"match_id", MatchId}, {"user_id", PlayerTokenDigest(PlayerId)}, {"battle.reconnect", reconnect}}),
            {});
    }
}

void LockstepNetworkClient::SendNetworkStats() {
    // Latency and bandwidth are known only if the transport is a NetworkStatsClient. With another
    // transport none of the four events is tracked, not even those with the engine's own figures.
    const auto stats = _network.As<Network::NetworkStatsClient>();
    if (!SendTrack || !stats) {
        return;
    }
    const auto track = [&](const char* name, std::initializer_list<std::pair<std::string_view, AttrArgument>> data) {
        // Each event gets a dictionary of its own with the same two ids, to which the event's
        // figures are then added.
        const Ref<AttrDic> dic = AttrDic::Of({{"battle.unique_id", MatchId}, {"user_id", PlayerTokenDigest(PlayerId)}});
        for (const auto& [key, value] : data) {
            dic->Set(key, value.Node);
        }
        SendTrack(name, dic, {});
    };
    track("log_battle_end_lag_info", {{"battle.min_lag", stats->LowestLatency()},
                                      {"battle.max_lag", stats->HighestLatency()},
                                      {"battle.average_lag", stats->AverageLatency()}});
    track("log_battle_end_bandwidth_info", {{"battle.download", stats->DownloadBandwith()},
                                            {"battle.upload", stats->UploadBandwith()},
                                            {"battle.battle_time", _lockstep->UpdateTime()}});
    track("log_battle_end_buffer_info", {{"battle.min_turn_buffer", _lockstep->LowestTurnBuffer()},
                                         {"battle.max_turn_buffer", _lockstep->HighestTurnBuffer()},
                                         {"battle.average_turn_buffer", _lockstep->AverageTurnBuffer()}});
    track("log_battle_end_disconects",
          {{"battle.disconnects", _lockstep->Disconnects}, {"battle.disconnect_time", _lockstep->DisconnectTime}});
}

void LockstepNetworkClient::Send(std::uint8_t type, const IO::INetworkShareable& body) {
    Network::NetworkMessageSenderExtensions::SendMessage(*_network, NetworkMessageData{type, false, nullptr, 0}, body);
}

} // namespace Tessaro::Lockstep
