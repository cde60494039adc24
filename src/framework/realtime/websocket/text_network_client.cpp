#include "framework/realtime/websocket/text_network_client.h"

namespace Tessaro::Connection {

using Velder::Ref;

void TextNetworkClient::AddDelegate(const Ref<Network::INetworkClientDelegate>& dlg) {
    _delegates.push_back(dlg);
    dlg->OnClientRegistered(*this);
}

void TextNetworkClient::RemoveDelegate(const Ref<Network::INetworkClientDelegate>& dlg) {
    Network::RemoveFirst(_delegates, dlg);
}

void TextNetworkClient::RegisterReceiver(const Ref<Network::INetworkMessageReceiver>& receiver) {
    if (receiver) {
        _receivers.push_back(receiver);
    }
}

Ref<Network::INetworkMessage> TextNetworkClient::CreateMessage(const Network::NetworkMessageData& data) {
    return Velder::Make<WebSocketNetworkMessage>(data, Velder::Weak<TextNetworkClient>(this));
}

void TextNetworkClient::RaiseConnected() {
    for (const auto delegates = _delegates; const auto& dlg : delegates) {
        dlg->OnClientConnected();
    }
}

void TextNetworkClient::RaiseDisconnected() {
    for (const auto delegates = _delegates; const auto& dlg : delegates) {
        dlg->OnClientDisconnected();
    }
}

void TextNetworkClient::RaiseError(const Base::Error& error) {
    for (const auto delegates = _delegates; const auto& dlg : delegates) {
        dlg->OnNetworkError(error);
    }
}

void TextNetworkClient::Deliver(const std::string& text) {
    const Network::NetworkMessageData header;
    const auto reader = Velder::Make<WebSocketsTextReader>(text);
    DeliverToReceivers(header, *reader);
    DeliverToDelegates(header);
}

void TextNetworkClient::DeliverToReceivers(const Network::NetworkMessageData& header, IO::IReader& reader) {
    for (const auto receivers = _receivers; const auto& receiver : receivers) {
        receiver->OnMessageReceived(header, reader);
    }
}

void TextNetworkClient::DeliverToDelegates(const Network::NetworkMessageData& header) {
    for (const auto delegates = _delegates; const auto& dlg : delegates) {
        dlg->OnMessageReceived(header);
    }
}

void WebSocketNetworkMessage::Send() {
    if (const Ref<TextNetworkClient> client = _socket) {
        client->SendNetworkMessage(_data, _writer->Content().value_or(std::string()));
    }
}

} // namespace Tessaro::Connection
