/*
 * Passes what a websocket transport reports to weakly held delegates and receivers, and carries
 * outgoing texts back to it. The Raise methods and Deliver all go through Notify, which skips
 * listeners that have died. In the other direction, CreateMessage gives out a message whose writer
 * takes one text, and its Send hands that text to SendNetworkMessage.
 */
#include "framework/realtime/websocket/text_network_client.h"

namespace Tessaro::Connection {

using Velder::Ref;

// A listener removed during a round is still told in it if it is alive, and one added waits for
// the next round.
template <class Listener, class Call>
void TextNetworkClient::Notify(const std::vector<Velder::Weak<Listener>>& listeners, const Call& call) {
    // From a copy: a listener may add or remove listeners while it is told.
    for (const auto snapshot = listeners; const auto& weak : snapshot) {
        if (const Ref<Listener> listener = weak) {
            call(*listener);
        }
    }
}

void TextNetworkClient::AddDelegate(const Ref<Network::INetworkClientDelegate>& dlg) {
    // Dead entries are cleared out here, on adding; Notify merely passes over them.
    std::erase_if(_delegates, [](const auto& weak) { return !weak; });
    _delegates.emplace_back(dlg);
    dlg->OnClientRegistered(*this);
}

void TextNetworkClient::RemoveDelegate(const Ref<Network::INetworkClientDelegate>& dlg) {
    Network::RemoveFirst(_delegates, Velder::Weak<Network::INetworkClientDelegate>(dlg));
}

void TextNetworkClient::RegisterReceiver(const Ref<Network::INetworkMessageReceiver>& receiver) {
    if (receiver) {
        std::erase_if(_receivers, [](const auto& weak) { return !weak; });
        _receivers.emplace_back(receiver);
    }
}

Ref<Network::INetworkMessage> TextNetworkClient::CreateMessage(const Network::NetworkMessageData& data) {
    return Velder::Make<WebSocketNetworkMessage>(data, Velder::Weak<TextNetworkClient>(this));
}

void TextNetworkClient::RaiseConnected() {
    Notify(_delegates, [](Network::INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
}

void TextNetworkClient::RaiseDisconnected() {
    Notify(_delegates, [](Network::INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
}

void TextNetworkClient::RaiseError(const Base::Error& error) {
    Notify(_delegates, [&](Network::INetworkClientDelegate& dlg) { dlg.OnNetworkError(error); });
}

// The header keeps its defaults, since only text arrives. Delegates are given that header alone,
// so the text reaches the receivers only.
void TextNetworkClient::Deliver(const std::string& text) {
    const Network::NetworkMessageData header;
    const auto reader = Velder::Make<WebSocketsTextReader>(text);
    DeliverToReceivers(header, *reader);
    DeliverToDelegates(header);
}

void TextNetworkClient::DeliverToReceivers(const Network::NetworkMessageData& header, IO::IReader& reader) {
    Notify(_receivers, [&](Network::INetworkMessageReceiver& receiver) { receiver.OnMessageReceived(header, reader); });
}

void TextNetworkClient::DeliverToDelegates(const Network::NetworkMessageData& header) {
    Notify(_delegates, [&](Network::INetworkClientDelegate& dlg) { dlg.OnMessageReceived(header); });
}

void WebSocketNetworkMessage::Send() {
    if (const Ref<TextNetworkClient> client = _socket) {
        // A message without a text goes out as an empty one. The writer is not cleared, so a
        // second Send repeats the same text.
        client->SendNetworkMessage(_data, _writer->Content().value_or(std::string()));
    }
}

} // namespace Tessaro::Connection
