#pragma once

#include "server/http/message.h"

#include <functional>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace LocalServer {

/// Accepts HTTP on the loopback interface for as long as it lives. The handler runs on worker threads.
class Listener {
public:
    using Handler = std::function<Response(const Request&)>;

    /// Port 0 takes any free one.
    Listener(int port, Handler handler);
    ~Listener();

    int Port() const { return _port; }
    /// The listening socket.
    int Socket() const { return _socket; }

private:
    void AddRoutes();
    void Bind();

    int _port;
    int _socket = -1;
    Handler _handler;
    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
};

} // namespace LocalServer
