#pragma once

#include "framework/core/disposable.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/realtime/websocket/text_network_client.h"

namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Connection {

class WebSocket;

/// The network client over one socket of the native websocket module. Between `Connect` and `Disconnect` the
/// scheduler polls it every frame, and what the socket reports reaches the delegates then, on the main thread.
class WebSocketClient final : public TextNetworkClient, public Utils::IUpdateable, public IDisposable {
public:
    WebSocketClient(std::vector<std::string> urls, Velder::Ref<Utils::IUpdateScheduler> scheduler);
    WebSocketClient(std::vector<std::string> urls, std::vector<std::string> protocols,
                    Velder::Ref<Utils::IUpdateScheduler> scheduler);
    ~WebSocketClient() override;

    bool Connected() const override;
    bool Connecting() const override;
    bool InStandby() const override;
    std::optional<std::string> ConnectedUrl() const override;
    const std::vector<std::string>& Urls() const override { return _urls; }
    void SetUrls(std::vector<std::string> urls) override;
    const std::string& Proxy() const override { return _proxy; }
    void SetProxy(std::string proxy) override;

    void Connect() override;
    /// Polling stops at once, so the closing that follows is not reported.
    void Disconnect() override;
    void Ping() override;
    void OnWillGoBackground() override;
    void OnWasOnBackground() override;
    void Update() override;
    void Dispose() override;

    /// Sent only while the socket is open; otherwise dropped without a word.
    void SendNetworkMessage(const Network::NetworkMessageData& data, const std::string& text) override;

private:
    void CreateSocket(const std::vector<std::string>& urls);
    void DestroySocket();
    void OnConnectionStateChanged(bool connected);
    void OnMessage(const std::string& text);
    void OnError(const Base::Error& error);

    /// The scheduler holds the client while it polls, so the client must not hold the scheduler.
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    std::vector<std::string> _protocols;
    Velder::Ref<WebSocket> _socket;
    std::vector<std::string> _urls;
    std::string _proxy;
};

} // namespace Tessaro::Connection
