#pragma once

#include "framework/core/disposable.h"
#include "framework/realtime/websocket/text_network_client.h"

#include <memory>

namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Connection {

class ManagedWebSocket;
class WebSocketsEventDispatcher;

/// The network client over the managed websocket client, which works on threads of its own: its dispatcher
/// replays what it reports on the main thread, a frame later. Only the first URL is used.
class CalliskClient final : public TextNetworkClient, public IDisposable {
public:
    CalliskClient(std::vector<std::string> urls, Velder::Ref<Utils::IUpdateScheduler> scheduler);
    CalliskClient(std::vector<std::string> urls, std::vector<std::string> protocols,
                  Velder::Ref<Utils::IUpdateScheduler> scheduler);
    ~CalliskClient() override;

    bool Connected() const override;
    bool Connecting() const override;
    bool InStandby() const override { return false; }
    /// The first URL, connected or not.
    std::optional<std::string> ConnectedUrl() const override;
    const std::vector<std::string>& Urls() const override { return _urls; }
    void SetUrls(std::vector<std::string> urls) override;
    const std::string& Proxy() const override { return _proxy; }
    void SetProxy(std::string proxy) override;

    void Connect() override;
    /// The closing is reported, a frame or more later.
    void Disconnect() override;
    void Ping() override;
    void OnWillGoBackground() override {}
    void OnWasOnBackground() override {}
    void Dispose() override;

    /// Handed to the socket whatever its state; a failure comes back as an error event.
    void SendNetworkMessage(const Network::NetworkMessageData& data, const std::string& text) override;

private:
    void CreateSocket(const std::vector<std::string>& urls);
    void DestroySocket();
    void OnConnected();
    void OnDisconnected();
    void OnMessage(const Network::NetworkMessageData& header, IO::IReader& reader);
    void OnMessageWasReceived(const Network::NetworkMessageData& header);
    void OnError(const Base::Error& error);

    Velder::Ref<WebSocketsEventDispatcher> _dispatcher;
    std::vector<std::string> _protocols;
    std::unique_ptr<ManagedWebSocket> _socket;
    std::string _proxy;
    std::vector<std::string> _urls;
};

/// The text of a socket's error: its message, and the innermost reason behind it when there is one.
std::string CalliskErrorText(const std::string& message, std::exception_ptr exception);

} // namespace Tessaro::Connection
