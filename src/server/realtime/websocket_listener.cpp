/*
 * Carries the router's frames over websockets on loopback, with a single thread doing all the
 * socket work. Each accepted socket gets a session, which reads the upgrade request, opens a
 * router connection once the handshake is done and hands every message it reads to Receive. What
 * the router sends is posted to the same thread and written from a queue, one frame at a time, so
 * session state needs no lock. A set shared with the listener holds each session until Finish
 * removes it.
 */
#include "server/realtime/websocket_listener.h"

#include "server/realtime/wamp_router.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <set>

namespace LocalServer {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::ip::tcp;

namespace {

constexpr const char* Path = "/ws";
constexpr const char* Subprotocol = "wamp.2.json";

/// One client's socket. Everything on it happens on the listener's single thread; the router's sends are posted
/// there.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Router& router, std::set<std::shared_ptr<Session>>& live)
        : _ws(std::move(socket)), _router(router), _live(live) {}

    // The handler's shared pointer keeps the session alive while the read is pending, so a
    // `shared_ptr` must own the session before this is called.
    void Start() {
        http::async_read(_ws.next_layer(), _buffer, _request,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRequest(ec); });
    }

    // Closing the socket makes pending operations fail, and their handlers then lead to Finish.
    // Errors are ignored, as the peer may already have gone.
    void Shut() {
        beast::error_code ec;
        _ws.next_layer().socket().shutdown(tcp::socket::shutdown_both, ec);
        _ws.next_layer().socket().close(ec);
    }

private:
    void OnRequest(beast::error_code ec) {
        // The target must match exactly, so `/ws?a=1` is turned away too. The socket is closed
        // without an HTTP answer.
        if (ec || !websocket::is_upgrade(_request) || _request.target() != Path) {
            return Finish();
        }
        const auto offered = _request[http::field::sec_websocket_protocol];
        // A client may offer several protocols in one header. One that does not offer ours is
        // still accepted, but no protocol is named in the response.
        const bool wamp = offered.find(Subprotocol) != beast::string_view::npos;
        _ws.set_option(websocket::stream_base::decorator([wamp](websocket::response_type& response) {
            if (wamp) {
                response.set(http::field::sec_websocket_protocol, Subprotocol);
            }
        }));
        _ws.async_accept(_request, [self = shared_from_this()](beast::error_code error) { self->OnAccept(error); });
    }

    void OnAccept(beast::error_code ec) {
        if (ec) {
            return Finish();
        }
        _ws.text(true);
        // The router stores the callback, so it holds the session weakly; a frame that arrives
        // after the session has gone is dropped.
        std::weak_ptr<Session> weak = weak_from_this();
        auto executor = _ws.get_executor();
        _connection = _router.Open([weak, executor](std::optional<std::string> frame) {
            // The router may send from any thread, even from within Receive. Posting moves the
            // work to the thread that owns the socket.
            asio::post(executor, [weak, frame = std::move(frame)]() mutable {
                if (const auto self = weak.lock()) {
                    self->Deliver(std::move(frame));
                }
            });
        });
        Read();
    }

    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            return Finish();
        }
        const std::string frame = beast::buffers_to_string(_buffer.data());
        // Emptied before the next read, which would otherwise append its message to this one.
        _buffer.consume(_buffer.size());
        _router.Receive(_connection, frame);
        // A posted Deliver sets the flag, so a close that this very Receive asked for does not
        // show here yet.
        if (!_closing) {
            Read();
        }
    }

    void Deliver(std::optional<std::string> frame) {
        if (!frame) {
            _closing = true;
        }
        _outgoing.push_back(std::move(frame));
        // A single entry means that nothing was being written. With more, a write is under way and
        // OnWritten goes on with the queue; a stream allows only one write at a time.
        if (_outgoing.size() == 1) {
            Write();
        }
    }

    void Write() {
        if (_outgoing.front()) {
            // The buffer only refers to the text, so the frame stays at the front until OnWritten
            // removes it. Appending to a deque does not move it.
            _ws.async_write(asio::buffer(*_outgoing.front()),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
        } else {
            // The close waits its turn in the queue, so an ABORT sent before it still goes out
            // first.
            _ws.async_close(websocket::close_code::normal,
                            [self = shared_from_this()](beast::error_code) { self->Finish(); });
        }
    }

    void OnWritten(beast::error_code ec) {
        if (ec) {
            return Finish();
        }
        _outgoing.pop_front();
        if (!_outgoing.empty()) {
            Write();
        }
    }

    // May run more than once, as a pending read and a pending write can each fail. Clearing the id
    // keeps the router from being told twice, and erasing an absent session does nothing.
    void Finish() {
        if (_connection != 0) {
            _router.Close(_connection);
            _connection = 0;
        }
        Shut();
        _live.erase(shared_from_this());
    }

    websocket::stream<beast::tcp_stream> _ws;
    Router& _router;
    std::set<std::shared_ptr<Session>>& _live;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    std::deque<std::optional<std::string>> _outgoing;
    std::uint64_t _connection = 0;
    bool _closing = false;
};

} // namespace

struct WebSocketListener::Context {
    Context(int port, Router& router)
        : router(router),
          acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port))) {}

    void Accept() {
        // Each accepted socket starts the next wait. An error, such as the one caused by closing
        // the acceptor, ends the chain so that `run` can return.
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                return;
            }
            auto session = std::make_shared<Session>(std::move(socket), router, live);
            live.insert(session);
            session->Start();
            Accept();
        });
    }

    void Shut() {
        beast::error_code ec;
        acceptor.close(ec);
        // The copy holds every session while it is shut, whatever happens to the set.
        for (const auto& session : std::set(live)) {
            session->Shut();
        }
    }

    // Declared first because the acceptor is built from it; members are destroyed in reverse, so
    // it also outlives the acceptor and the set.
    asio::io_context io;
    Router& router;
    tcp::acceptor acceptor;
    std::set<std::shared_ptr<Session>> live;
};

WebSocketListener::WebSocketListener(int port, Router& router) : _context(std::make_unique<Context>(port, router)) {
    // Read back after binding, since port 0 lets the system choose.
    _port = _context->acceptor.local_endpoint().port();
    _socket = _context->acceptor.native_handle();
    // Must come before the thread starts: `run` returns at once when there is no work.
    _context->Accept();
    _thread = std::thread([context = _context.get()] { context->io.run(); });
}

WebSocketListener::~WebSocketListener() {
    // Posted because the acceptor and the sessions belong to the listener's thread.
    asio::post(_context->io, [context = _context.get()] { context->Shut(); });
    // The sessions end as their pending operations fail; what is left after that has nothing to wait for.
    _thread.join();
}

} // namespace LocalServer
