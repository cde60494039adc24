#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessaro::Connection {

/// Where a websocket goes, as an absolute URI gives it.
struct WebSocketEndpoint {
    /// "ws" or "wss"; wss verifies the server's certificate and name against the system's authorities (or those
    /// named by SSL_CERT_FILE).
    std::string Scheme;
    std::string Host;
    /// The path with its query.
    std::string Target;
    /// The default port of the scheme when the URI names none.
    int Port = 0;

    /// None for a text that is not an absolute URI.
    static std::optional<WebSocketEndpoint> Parse(std::string_view url);
};

/// The HTTP proxy through which links tunnel; an empty host means none.
struct WebSocketProxy {
    std::string Host;
    int Port = 0;
};

/// One websocket connection at a time, to the first of its endpoints that answers, served on a thread of its own.
/// Only UTF-8 text frames are delivered; a message may arrive in as many fragments as the peer likes. The handlers
/// run on the link's thread, so whoever installs them hands their news over to its own thread.
class WebSocketLink {
public:
    enum class State : std::uint8_t { Closed, Closing, Connecting, Open };
    enum class Failure : std::uint8_t { Write = 1, Stream = 2, Connection = 3 };

    struct Handlers {
        /// With the index of the endpoint that answered.
        std::function<void(int)> Opened;
        std::function<void(std::string)> Message;
        std::function<void(Failure, std::string)> Failed;
        /// Once after every `Connect`, when that connection (or the attempt) has ended.
        std::function<void()> Closed;
        std::function<void()> Pong;
    };

    WebSocketLink(std::vector<WebSocketEndpoint> endpoints, std::vector<std::string> protocols, Handlers handlers);
    /// Closes at once and waits for the thread.
    ~WebSocketLink();

    /// Applies from the next `Connect`.
    void SetProxy(WebSocketProxy proxy);
    /// Nothing unless closed.
    void Connect();
    /// Starts the closing handshake, or gives up the attempt to connect.
    void Close();
    /// While not open the text is refused with a write failure.
    void Send(std::string text);
    void Ping();

    State CurrentState() const { return _state.load(); }
    /// The endpoint in use while open; -1 otherwise.
    int ConnectedIndex() const { return _connectedIndex.load(); }

private:
    struct Worker;

    std::atomic<State> _state = State::Closed;
    std::atomic<int> _connectedIndex = -1;
    std::unique_ptr<Worker> _worker;
};

} // namespace Tessaro::Connection
