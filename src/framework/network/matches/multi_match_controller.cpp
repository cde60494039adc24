/*
 * Hosts several matches on one server by acting as its delegate and its receiver. A connect
 * message creates or joins a match; any other message goes to the match that lists its sender, and
 * is dropped if there is none. Replies leave through a per-match sender that narrows "everyone" to
 * the match's clients. Match callbacks may re-enter the controller, so loops that call them run
 * over copies of `_matches`, and an ending match is detached before it is told to stop.
 */
#include "framework/network/matches/multi_match_controller.h"

#include "engine/core/exception.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/network/simulated/simulate_network.h"

#include <algorithm>

namespace Tessaro::Network {

using Velder::Make;
using Velder::Ref;

// The id is the whole payload, so this must stay the mirror image of `Deserialize`.
void MatchConnectMessage::Serialize(IO::IWriter& writer) const {
    writer.Write(std::string_view(_matchId));
}

void MatchConnectMessage::Deserialize(IO::IReader& reader) {
    _matchId = reader.ReadString();
}

Ref<INetworkMessage> MultiMatchController::MatchNetworkSender::CreateMessage(const NetworkMessageData& data) {
    NetworkMessageData header = data;
    // No list and an empty list both mean everyone. The new list goes into the copied header only,
    // so a caller that gave none does not see the ids.
    if (!header.ClientIds) {
        header.ClientIds = NetworkMessageData::Ids({});
    }
    // For a match with clients 3 and 5, an empty list becomes 3, 5, while a list holding just 3 is
    // passed on unchanged.
    if (header.ClientIds->empty()) {
        // The match owns its delegate, which may keep this sender, so the sender holds the match
        // weakly to avoid a cycle. The strong reference here keeps it alive while its ids are
        // read.
        const Ref<MatchInfo> info = _info;
        if (info) {
            // The caller's empty list is filled in place, as it may look at whom the message went to.
            header.ClientIds->insert(header.ClientIds->end(), info->ClientIds.begin(), info->ClientIds.end());
        }
        // A match with nobody in it (still starting, or ended) must not reach every client of every match.
        if (header.ClientIds->empty()) {
            return Make<MemoryNetworkMessage>(header, nullptr);
        }
    }
    return _server->CreateMessage(header);
}

MultiMatchController::MultiMatchController(Ref<INetworkServer> server, Ref<INetworkMatchDelegateFactory> factory,
                                           std::uint8_t connectMessageType)
    : _connectMessageType(connectMessageType), _netServer(std::move(server)), _factory(std::move(factory)) {
    const Ref<MultiMatchController> self(this);
    _netServer->AddDelegate(self);
    _netServer->RegisterReceiver(self);
}

void MultiMatchController::Dispose() {
    // Leaving the server comes first, so that it does not call in while the matches are being
    // ended.
    _netServer->RemoveDelegate(Ref<INetworkServerDelegate>(this));
    _netServer->RegisterReceiver(nullptr);
    OnServerStopped();
}

// Matches are searched in order of creation, so a client listed in two of them is routed to the
// older one.
Ref<MultiMatchController::MatchInfo> MultiMatchController::FindByClient(std::uint8_t clientId) const {
    for (const auto& match : _matches) {
        if (std::ranges::find(match->ClientIds, clientId) != match->ClientIds.end()) {
            return match;
        }
    }
    return nullptr;
}

Ref<MultiMatchController::MatchInfo> MultiMatchController::FindById(const std::string& matchId) const {
    for (const auto& match : _matches) {
        if (match->Id == matchId) {
            return match;
        }
    }
    return nullptr;
}

void MultiMatchController::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    if (!data.ClientIds || data.ClientIds->empty()) {
        return;
    }
    const std::uint8_t sender = data.ClientIds->front();
    // Checked before the match lookup, since a joining client is usually in no match yet. The
    // match learns of it through `OnClientConnected`, not through this message.
    if (data.MessageType == _connectMessageType) {
        const auto connect = IO::ShareableExtensions::Read<MatchConnectMessage>(reader);
        CreateOrJoin(sender, connect.MatchId());
        return;
    }
    const Ref<MatchInfo> match = FindByClient(sender);
    if (!match) {
        return;
    }
    if (const Ref<INetworkServerDelegate> dlg = match->Delegate) {
        dlg->OnMessageReceived(data);
    }
    // Read only after the delegate's callback: if that ended the match, the receiver is null by
    // now and the payload is not delivered.
    if (const Ref<INetworkMessageReceiver> receiver = match->Receiver) {
        receiver->OnMessageReceived(data, reader);
    }
}

void MultiMatchController::CreateOrJoin(std::uint8_t clientId, const std::string& matchId) {
    Ref<MatchInfo> match = FindById(matchId);
    if (!match) {
        match = Make<MatchInfo>();
        match->Id = matchId;
        const auto sender = Make<MatchNetworkSender>(_netServer, match);
        match->Delegate = _factory->Create(matchId, sender);
        if (!match->Delegate) {
            throw Velder::InvalidOperationException("The match factory made no match for " + matchId + ".");
        }
        match->Receiver = match->Delegate.As<INetworkMessageReceiver>();
        // The match starts with no clients listed, so anything it sends to everyone from here
        // reaches nobody. It enters `_matches` only afterwards, so an exception up to this point
        // leaves no half-made match behind.
        match->Delegate->OnServerStarted();
        _matches.push_back(match);
    }
    // Listed before the callback, so that a message to everyone sent from `OnClientConnected` also
    // reaches the newcomer.
    match->ClientIds.push_back(clientId);
    match->Delegate->OnClientConnected(clientId);
}

void MultiMatchController::OnClientDisconnected(std::uint8_t clientId) {
    // A client that sent a second connect message is listed more than once, perhaps in several matches: each entry
    // ends with its own notice, so that no id outlives its connection.
    for (const auto& match : std::vector(_matches)) {
        // One round per entry: with ids 4, 7, 4 and client 4 leaving, the match gets two notices
        // and keeps 7.
        while (true) {
            const auto it = std::ranges::find(match->ClientIds, clientId);
            if (it == match->ClientIds.end() || !match->Delegate) {
                break;
            }
            // The match hears of the leaving client while it still counts it, as a server of its own would.
            match->Delegate->OnClientDisconnected(clientId);
            // Searched again because the callback may have changed the list, which would make `it`
            // invalid.
            if (const auto left = std::ranges::find(match->ClientIds, clientId); left != match->ClientIds.end()) {
                match->ClientIds.erase(left);
            }
        }
        if (match->ClientIds.empty() && match->Delegate && std::ranges::find(_matches, match) != _matches.end()) {
            const Ref<INetworkServerDelegate> dlg = match->Delegate;
            // Detached before `OnServerStopped`, so a callback that re-enters the controller
            // neither finds this match nor stops it a second time.
            RemoveFirst(_matches, match);
            match->Delegate = nullptr;
            match->Receiver = nullptr;
            dlg->OnServerStopped();
        }
    }
}

void MultiMatchController::OnNetworkError(const Base::Error& err) {
    for (const auto& match : std::vector(_matches)) {
        if (const Ref<INetworkServerDelegate> dlg = match->Delegate) {
            dlg->OnNetworkError(err);
        }
    }
}

void MultiMatchController::OnServerStopped() {
    // Emptying the list first means a repeated stop, such as `Dispose` after the server has
    // stopped, finds no matches to end again.
    const std::vector<Ref<MatchInfo>> matches = std::exchange(_matches, {});
    for (const auto& match : matches) {
        // Clients get no disconnect notices of their own here. With the ids gone, a message to
        // everyone sent from `OnServerStopped` goes to no client.
        match->ClientIds.clear();
        if (const Ref<INetworkServerDelegate> dlg = match->Delegate) {
            match->Delegate = nullptr;
            match->Receiver = nullptr;
            dlg->OnServerStopped();
        }
    }
}

} // namespace Tessaro::Network
