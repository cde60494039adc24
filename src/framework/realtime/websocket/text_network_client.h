#pragma once

#include "framework/realtime/websocket/i_web_socket_client.h"
#include "framework/realtime/websocket/web_sockets_text.h"

namespace Tessaro::Connection {

/// What both websocket transports share: their delegates and receivers, called in the order in which they came,
/// and the outgoing message that hands its one text to the transport. The transport does not keep its listeners
/// alive: the connection manager and its session own the socket, and a socket that owned them back would keep all
/// three alive for as long as nobody disposed them.
class TextNetworkClient : public Velder::Object, public IWebSocketClient {
public:
    std::uint8_t ClientId() const override { return 0; }
    int GetDelay(int /*networkTimestamp*/) const override { return 0; }
    bool LatencySupported() const override { return false; }
    int Latency() const override { return -1; }

    /// Calls `OnClientRegistered` at once.
    void AddDelegate(const Velder::Ref<Network::INetworkClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<Network::INetworkClientDelegate>& dlg) override;
    /// Every registered receiver gets each message; there is no way to unregister one.
    void RegisterReceiver(const Velder::Ref<Network::INetworkMessageReceiver>& receiver) override;
    Velder::Ref<Network::INetworkMessage> CreateMessage(const Network::NetworkMessageData& data) override;

    /// The header does not travel; only the text does.
    virtual void SendNetworkMessage(const Network::NetworkMessageData& data, const std::string& text) = 0;

protected:
    void RaiseConnected();
    void RaiseDisconnected();
    void RaiseError(const Base::Error& error);
    /// To the receivers with one shared reader, then to the delegates.
    void Deliver(const std::string& text);
    void DeliverToReceivers(const Network::NetworkMessageData& header, IO::IReader& reader);
    void DeliverToDelegates(const Network::NetworkMessageData& header);

private:
    template <class Listener, class Call>
    static void Notify(const std::vector<Velder::Weak<Listener>>& listeners, const Call& call);

    std::vector<Velder::Weak<Network::INetworkClientDelegate>> _delegates;
    std::vector<Velder::Weak<Network::INetworkMessageReceiver>> _receivers;
};

/// One outgoing text frame of either websocket transport.
class WebSocketNetworkMessage final : public Velder::Object, public Network::INetworkMessage {
public:
    WebSocketNetworkMessage(Network::NetworkMessageData data, Velder::Weak<TextNetworkClient> client)
        : _data(std::move(data)), _socket(std::move(client)) {}

    Velder::Ref<IO::IWriter> Writer() override { return _writer; }
    void Send() override;

private:
    Network::NetworkMessageData _data;
    Velder::Ref<WebSocketsTextWriter> _writer = Velder::Make<WebSocketsTextWriter>();
    Velder::Weak<TextNetworkClient> _socket;
};

using CalliskNetworkMessage = WebSocketNetworkMessage;

} // namespace Tessaro::Connection
