/*
 * Ties a native socket to the scheduler and to the listeners kept by the base class. Connect
 * registers the client for updates, each update polls the socket, and the socket's events come
 * back through the three On handlers to be raised or delivered. The socket is replaced as a whole
 * when the URLs change, while the protocols and the proxy are kept here and applied to the new
 * one. Disconnect or Dispose is needed to make the scheduler let go of the client.
 */
#include "framework/realtime/websocket/web_socket_client.h"

#include "engine/core/exception.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/realtime/websocket/web_socket.h"

namespace Tessaro::Connection {

using Velder::Make;
using Velder::Ref;

WebSocketClient::WebSocketClient(std::vector<std::string> urls, Ref<Utils::IUpdateScheduler> scheduler)
    : WebSocketClient(std::move(urls), {}, std::move(scheduler)) {}

WebSocketClient::WebSocketClient(std::vector<std::string> urls, std::vector<std::string> protocols,
                                 Ref<Utils::IUpdateScheduler> scheduler)
    : _scheduler(std::move(scheduler)), _protocols(std::move(protocols)), _urls(std::move(urls)) {
    CreateSocket(_urls);
}

WebSocketClient::~WebSocketClient() {
    // Disconnect is not used here, as it would make a new Ref to an object already being
    // destroyed.
    if (_socket) {
        _socket->Dispose();
    }
}

bool WebSocketClient::Connected() const {
    return _socket && _socket->IsConnected();
}

bool WebSocketClient::Connecting() const {
    return _socket && _socket->IsConnecting();
}

bool WebSocketClient::InStandby() const {
    return _socket && _socket->InStandby();
}

std::optional<std::string> WebSocketClient::ConnectedUrl() const {
    return _socket ? _socket->ConnectedUrl() : std::nullopt;
}

void WebSocketClient::SetUrls(std::vector<std::string> urls) {
    _urls = std::move(urls);
    // The old socket must go first, since CreateSocket throws while one exists. The new one is not
    // connected: the caller has to call Connect again.
    DestroySocket();
    CreateSocket(_urls);
}

void WebSocketClient::SetProxy(std::string proxy) {
    // Remembered even without a socket, so that CreateSocket can apply it later.
    _proxy = std::move(proxy);
    if (_socket) {
        _socket->SetProxy(_proxy);
    }
}

void WebSocketClient::Connect() {
    _scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    _socket->Connect();
}

void WebSocketClient::Disconnect() {
    if (_socket) {
        _socket->Disconnect();
    }
    if (_scheduler) {
        _scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
}

void WebSocketClient::Ping() {
    _socket->Ping();
}

void WebSocketClient::OnWillGoBackground() {
    _socket->OnWillGoBackground();
}

void WebSocketClient::OnWasOnBackground() {
    _socket->OnWasOnBackground();
}

void WebSocketClient::Update() {
    if (_socket) {
        _socket->Update();
    }
}

void WebSocketClient::Dispose() {
    // Leaves the scheduler before the socket goes. Both steps check for a missing socket, so
    // calling this again does not reach the disposed one.
    Disconnect();
    DestroySocket();
}

void WebSocketClient::SendNetworkMessage(const Network::NetworkMessageData& /*data*/, const std::string& text) {
    if (_socket && _socket->IsConnected()) {
        _socket->Send(text);
    }
}

void WebSocketClient::CreateSocket(const std::vector<std::string>& urls) {
    if (_socket) {
        throw Velder::InvalidOperationException("Socket already existing");
    }
    _socket = Make<WebSocket>(urls, _protocols);
    _socket->ConnectionStateChanged.Add(this, &WebSocketClient::OnConnectionStateChanged);
    _socket->MessageReceived.Add(this, &WebSocketClient::OnMessage);
    _socket->ConnectionError.Add(this, &WebSocketClient::OnError);
    // An empty proxy is not passed on, because that would clear the process-wide setting, which
    // another client may have made.
    if (!_proxy.empty()) {
        _socket->SetProxy(_proxy);
    }
}

void WebSocketClient::DestroySocket() {
    if (!_socket) {
        return;
    }
    // Unhooked before disposal, so nothing the old socket still raises can reach the listeners.
    _socket->ConnectionStateChanged.Remove(this, &WebSocketClient::OnConnectionStateChanged);
    _socket->MessageReceived.Remove(this, &WebSocketClient::OnMessage);
    _socket->ConnectionError.Remove(this, &WebSocketClient::OnError);
    _socket->Dispose();
    _socket = nullptr;
}

void WebSocketClient::OnConnectionStateChanged(bool connected) {
    if (connected) {
        RaiseConnected();
    } else {
        RaiseDisconnected();
    }
}

void WebSocketClient::OnMessage(const std::string& text) {
    Deliver(text);
}

void WebSocketClient::OnError(const Base::Error& error) {
    RaiseError(error);
}

} // namespace Tessaro::Connection
