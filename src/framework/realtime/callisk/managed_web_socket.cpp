/*
 * Adapts a WebSocketLink with a single endpoint to four replaceable events and a four-value state.
 * Commands go straight to the link, and its callbacks come back through Raise, which calls the
 * matching handler if one is set. Raise and SetEvents share one mutex, so the handlers cannot
 * change while one of them runs.
 */
#include "framework/realtime/callisk/managed_web_socket.h"

#include "engine/core/exception.h"
#include "framework/realtime/link/websocket_link.h"

#include <stdexcept>
#include <thread>

namespace Tessaro::Connection {

ManagedWebSocket::ManagedWebSocket(const std::string& url, std::vector<std::string> protocols) {
    const std::optional<WebSocketEndpoint> endpoint = WebSocketEndpoint::Parse(url);
    if (!endpoint) {
        throw Velder::FormatException("Not an absolute URI: " + url);
    }
    // The callbacks capture this, which holds because the link is the last member declared and so
    // the first destroyed, while the mutex and the events still exist.
    WebSocketLink::Handlers handlers;
    handlers.Opened = [this](int) { Raise(&Events::Opened); };
    handlers.Message = [this](std::string text) { Raise(&Events::Message, text); };
    handlers.Failed = [this](WebSocketLink::Failure, std::string text) {
        Raise(&Events::Error, std::string("The websocket failed"),
              std::make_exception_ptr(std::runtime_error(std::move(text))));
    };
    handlers.Closed = [this] { Raise(&Events::Closed); };
    _link = std::make_unique<WebSocketLink>(std::vector{*endpoint}, std::move(protocols), std::move(handlers));
}

// Defined here because the header only forward-declares WebSocketLink, and unique_ptr needs the
// complete type to delete it.
ManagedWebSocket::~ManagedWebSocket() = default;

// The handler runs with the mutex held, so it must not call SetEvents, which would lock the same
// non-recursive mutex again. It should also be brief, since other events wait for it.
template <class Member, class... Args>
void ManagedWebSocket::Raise(Member member, Args&&... args) {
    const std::scoped_lock lock(_mutex);
    if (const auto& handler = _events.*member) {
        handler(std::forward<Args>(args)...);
    }
}

void ManagedWebSocket::SetEvents(Events events) {
    const std::scoped_lock lock(_mutex);
    _events = std::move(events);
}

void ManagedWebSocket::ConnectAsync() {
    _link->Connect();
}

void ManagedWebSocket::CloseAsync() {
    _link->Close();
}

void ManagedWebSocket::Close() {
    _link->Close();
    // Blocks the calling thread, yielding between checks, until the link reports that it is
    // closed.
    while (_link->CurrentState() != WebSocketLink::State::Closed) {
        std::this_thread::yield();
    }
}

void ManagedWebSocket::SendAsync(std::string text) {
    _link->Send(std::move(text));
}

void ManagedWebSocket::Ping() {
    _link->Ping();
}

void ManagedWebSocket::SetProxy(const std::string& url, const std::string& /*userName*/,
                                const std::string& /*password*/) {
    if (url.empty()) {
        _link->SetProxy({});
        return;
    }
    const std::optional<WebSocketEndpoint> proxy = WebSocketEndpoint::Parse(url);
    if (!proxy) {
        throw Velder::FormatException("Not an absolute URI: " + url);
    }
    // Only the host and the port of the URI reach the link.
    _link->SetProxy({proxy->Host, proxy->Port});
}

ManagedWebSocket::ReadyState ManagedWebSocket::State() const {
    switch (_link->CurrentState()) {
    case WebSocketLink::State::Connecting:
        return ReadyState::Connecting;
    case WebSocketLink::State::Open:
        return ReadyState::Open;
    case WebSocketLink::State::Closing:
        return ReadyState::Closing;
    case WebSocketLink::State::Closed:
        return ReadyState::Closed;
    }
    // Reached only by a value outside the four cases, which counts as closed.
    return ReadyState::Closed;
}

} // namespace Tessaro::Connection
