/*
 * Runs a text network client over one ManagedWebSocket whose events arrive on other threads. Each
 * socket event passes through a handler into the WebSocketsEventDispatcher, waits in its queue,
 * and comes back to the On methods here when the scheduler updates the dispatcher; those hand it
 * to the base class. One dispatcher serves the client throughout, while SetUrls replaces the
 * socket. The old socket has to be destroyed before CreateSocket makes the next.
 */
#include "framework/realtime/callisk/callisk_client.h"

#include "engine/core/exception.h"
#include "framework/realtime/callisk/managed_web_socket.h"
#include "framework/realtime/callisk/websockets_event_dispatcher.h"

#include <fmt/format.h>

namespace Tessaro::Connection {

using Velder::Make;
using Velder::Ref;

namespace {

// Follows nested exceptions down to the last one and returns its text: A holding B holding C gives
// C's. A nested object that is not a std::exception offers no text, so the exception around it
// answers instead.
std::string InnermostMessage(const std::exception& exception) {
    try {
        std::rethrow_if_nested(exception);
    } catch (const std::exception& inner) {
        return InnermostMessage(inner);
    } catch (...) {
        return exception.what();
    }
    return exception.what();
}

} // namespace

// For example, "The websocket failed" with a runtime_error of "timed out" gives "The websocket
// failed. Reason: timed out". A thrown object that is not a std::exception leaves the message as
// it is.
std::string CalliskErrorText(const std::string& message, std::exception_ptr exception) {
    if (!exception) {
        return message;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return fmt::format("{0}. Reason: {1}", message, InnermostMessage(error));
    } catch (...) {
        return message;
    }
}

CalliskClient::CalliskClient(std::vector<std::string> urls, Ref<Utils::IUpdateScheduler> scheduler)
    : CalliskClient(std::move(urls), {}, std::move(scheduler)) {}

CalliskClient::CalliskClient(std::vector<std::string> urls, std::vector<std::string> protocols,
                             Ref<Utils::IUpdateScheduler> scheduler)
    : _protocols(std::move(protocols)), _urls(std::move(urls)) {
    // The dispatcher has to exist before the socket, because CreateSocket copies it into the
    // socket's handlers. An empty list or a first URL that does not parse throws from there, and
    // the construction fails.
    _dispatcher = Make<WebSocketsEventDispatcher>(std::move(scheduler));
    _dispatcher->OnClientConnected.Add(this, &CalliskClient::OnConnected);
    _dispatcher->OnClientDisconnected.Add(this, &CalliskClient::OnDisconnected);
    _dispatcher->OnMessage.Add(this, &CalliskClient::OnMessage);
    _dispatcher->OnMessageWasReceived.Add(this, &CalliskClient::OnMessageWasReceived);
    _dispatcher->OnNetworkError.Add(this, &CalliskClient::OnError);
    CreateSocket(_urls);
}

CalliskClient::~CalliskClient() {
    DestroySocket();
}

bool CalliskClient::Connected() const {
    // This asks the socket directly, so it can be true before RaiseConnected runs, while the
    // opening is still queued.
    return _socket && _socket->State() == ManagedWebSocket::ReadyState::Open;
}

bool CalliskClient::Connecting() const {
    return _socket && _socket->State() == ManagedWebSocket::ReadyState::Connecting;
}

std::optional<std::string> CalliskClient::ConnectedUrl() const {
    if (_urls.empty()) {
        return std::nullopt;
    }
    return _urls.front();
}

void CalliskClient::SetUrls(std::vector<std::string> urls) {
    _urls = std::move(urls);
    DestroySocket();
    CreateSocket(_urls);
}

void CalliskClient::SetProxy(std::string proxy) {
    _proxy = std::move(proxy);
    if (_socket) {
        _socket->SetProxy(_proxy, {}, {});
    }
}

void CalliskClient::Connect() {
    _socket->ConnectAsync();
}

void CalliskClient::Disconnect() {
    if (_socket) {
        _socket->CloseAsync();
    }
}

void CalliskClient::Ping() {
    _socket->Ping();
}

void CalliskClient::Dispose() {
    if (_socket) {
        _socket->CloseAsync();
    }
    DestroySocket();
    // The queue is cleared after the socket is detached, so no socket event can slip in behind the
    // clearing. A closing that is still queued is dropped, not raised.
    _dispatcher->Dispose();
}

void CalliskClient::SendNetworkMessage(const Network::NetworkMessageData& /*data*/, const std::string& text) {
    if (_socket) {
        _socket->SendAsync(text);
    }
}

void CalliskClient::CreateSocket(const std::vector<std::string>& urls) {
    if (_socket) {
        throw Velder::InvalidOperationException("Socket already exists");
    }
    if (urls.empty()) {
        throw Velder::ArgumentException("A websocket needs a URL");
    }
    _socket = std::make_unique<ManagedWebSocket>(urls.front(), _protocols);
    // Closed before any handler is attached, so that it reports nothing until it is asked to connect.
    _socket->Close();
    ManagedWebSocket::Events events;
    // The handlers hold the dispatcher and not the client, so the socket's threads never touch the
    // client's own state.
    const Ref<WebSocketsEventDispatcher> dispatcher = _dispatcher;
    events.Opened = [dispatcher] { dispatcher->NotifyConnected(); };
    events.Message = [dispatcher](const std::string& text) { dispatcher->NotifyMessage(text); };
    events.Error = [dispatcher](const std::string& message, std::exception_ptr exception) {
        dispatcher->NotifyError(CalliskErrorText(message, exception));
    };
    events.Closed = [dispatcher] { dispatcher->NotifyDisconnected(); };
    _socket->SetEvents(std::move(events));
    // SetProxy reaches only the current socket; one that SetUrls makes later gets the stored proxy
    // here.
    if (!_proxy.empty()) {
        _socket->SetProxy(_proxy, {}, {});
    }
}

void CalliskClient::DestroySocket() {
    if (_socket) {
        // Detaching first waits out a handler in progress, and whatever the link reports during
        // its destruction then finds no handler.
        _socket->SetEvents();
        _socket.reset();
    }
}

void CalliskClient::OnConnected() {
    RaiseConnected();
}

void CalliskClient::OnDisconnected() {
    RaiseDisconnected();
}

void CalliskClient::OnMessage(const Network::NetworkMessageData& header, IO::IReader& reader) {
    DeliverToReceivers(header, reader);
}

void CalliskClient::OnMessageWasReceived(const Network::NetworkMessageData& header) {
    DeliverToDelegates(header);
}

void CalliskClient::OnError(const Base::Error& error) {
    RaiseError(error);
}

} // namespace Tessaro::Connection
