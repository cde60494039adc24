#pragma once

#include <memory>
#include <thread>

namespace LocalServer {

class Router;

/// Accepts websockets on the loopback interface at the path "/ws" and feeds their text frames to the router, for
/// as long as it lives. Ending it closes every connection.
class WebSocketListener {
public:
    /// Port 0 takes any free one.
    WebSocketListener(int port, Router& router);
    ~WebSocketListener();

    int Port() const { return _port; }
    /// The listening socket.
    int Socket() const { return _socket; }

private:
    struct Context;

    int _port = 0;
    int _socket = -1;
    std::unique_ptr<Context> _context;
    std::thread _thread;
};

} // namespace LocalServer
