/*
 * Runs websocket connections on a private thread around one Boost.Asio io_context. The public
 * methods post their work to that context, apart from Connect, which first claims the state with a
 * compare-and-swap and then spawns Run. Run tries the endpoints in order, Open takes one through
 * lookup, TCP, an optional proxy tunnel, TLS and the websocket upgrade, and Serve reads from it
 * until it ends. Writer, CloseHandshake and the ping coroutine run beside that read loop on the
 * same thread, so they share the channel, the queue and the flags without a lock.
 */
#include "framework/realtime/link/websocket_link.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <uriparser/Uri.h>

#include <deque>
#include <thread>

namespace Tessaro::Connection {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
namespace websocket = beast::websocket;
using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;

namespace {

// Applied separately to the TCP connect (with the proxy tunnel), the TLS handshake and the
// websocket handshake. An endpoint that stalls late in each can thus take about 30 seconds after
// its name lookup before the next one is tried.
constexpr auto ConnectTimeout = std::chrono::seconds(10);

// uriparser marks a missing part with a null `first`; `afterLast` points one past the end, so the
// pair serves as an iterator range.
std::string RangeText(const UriTextRangeA& range) {
    return range.first ? std::string(range.first, range.afterLast) : std::string();
}

/// One message as it came in.
struct Received {
    std::string payload;
    /// False for a binary message.
    bool text = true;
};

/// The opening of one connection: everything that differs between a plain and an encrypted websocket.
class Channel {
public:
    virtual ~Channel() = default;
    virtual beast::tcp_stream& Tcp() = 0;
    virtual awaitable<void> Handshake(WebSocketEndpoint endpoint, std::string protocols,
                                      std::function<void()> pong) = 0;
    virtual awaitable<Received> Read() = 0;
    /// The text is the routine's own, since the write goes on while the caller's queue may change.
    virtual awaitable<void> Write(std::string text) = 0;
    virtual awaitable<void> Ping() = 0;
    virtual awaitable<void> Close() = 0;

    // Uses the error_code overloads, so a socket that is not open or already closed does not throw
    // here. Closing makes the operations pending on the socket fail, which is how a waiting
    // coroutine gets woken to clean up.
    void Shut() {
        beast::error_code ec;
        Tcp().socket().shutdown(tcp::socket::shutdown_both, ec);
        Tcp().socket().close(ec);
    }

    /// A ping is on its way. The stream takes one at a time, so pings asked for meanwhile are left out: the one that
    /// is still going already shows the peer that we are there.
    bool pinging = false;
};

template <class Stream>
class ChannelOf final : public Channel {
public:
    template <class... Args>
    explicit ChannelOf(Args&&... args) : _ws(std::forward<Args>(args)...) {}

    // Reaches the TCP layer under either stream type, so connecting, tunnelling, deadlines and
    // Shut need no knowledge of TLS.
    beast::tcp_stream& Tcp() override { return beast::get_lowest_layer(_ws); }

    awaitable<void> Handshake(WebSocketEndpoint endpoint, std::string protocols, std::function<void()> pong) override {
        // Compiled for the TLS channel alone, since a plain stream has no layer between the
        // websocket and TCP. The host name is sent to the server and also checked against its
        // certificate, so both must be set before the handshake.
        if constexpr (!std::is_same_v<Stream, beast::tcp_stream>) {
            auto& tls = _ws.next_layer();
            if (!SSL_set_tlsext_host_name(tls.native_handle(), endpoint.Host.c_str())) {
                throw beast::system_error(
                    beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
            }
            tls.set_verify_mode(ssl::verify_peer);
            tls.set_verify_callback(ssl::host_name_verification(endpoint.Host));
            Tcp().expires_after(ConnectTimeout);
            co_await tls.async_handshake(ssl::stream_base::client, use_awaitable);
        }
        // The websocket stream keeps its own timers. A deadline left on the TCP stream from
        // connecting would cut the open connection once it ran out.
        Tcp().expires_never();
        websocket::stream_base::timeout timeout;
        timeout.handshake_timeout = ConnectTimeout;
        // With no idle limit and no automatic pings a quiet connection stays up; pings go out when
        // the link's Ping asks for them.
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        _ws.set_option(timeout);
        _ws.set_option(websocket::stream_base::decorator([protocols](websocket::request_type& request) {
            if (!protocols.empty()) {
                request.set(http::field::sec_websocket_protocol, protocols);
            }
        }));
        _ws.control_callback([pong = std::move(pong)](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::pong && pong) {
                pong();
            }
        });
        // The Host header names the port when it is not the scheme's usual one: wss on 443 sends
        // "host", wss on 8443 sends "host:8443".
        const bool defaultPort = endpoint.Port == (endpoint.Scheme == "wss" ? 443 : 80);
        const std::string host = defaultPort ? endpoint.Host : endpoint.Host + ":" + std::to_string(endpoint.Port);
        co_await _ws.async_handshake(host, endpoint.Target, use_awaitable);
        _ws.text(true);
        _ws.auto_fragment(true);
    }

    awaitable<Received> Read() override {
        beast::flat_buffer buffer;
        // Completes with a whole message, its fragments already joined. A closed or broken
        // connection surfaces as an exception, which ends the loop in Serve.
        co_await _ws.async_read(buffer, use_awaitable);
        co_return Received{beast::buffers_to_string(buffer.data()), _ws.got_text()};
    }

    awaitable<void> Write(std::string text) override { co_await _ws.async_write(asio::buffer(text), use_awaitable); }

    awaitable<void> Ping() override { co_await _ws.async_ping({}, use_awaitable); }

    awaitable<void> Close() override { co_await _ws.async_close(websocket::close_code::normal, use_awaitable); }

private:
    websocket::stream<Stream> _ws;
};

using PlainChannel = ChannelOf<beast::tcp_stream>;
using TlsChannel = ChannelOf<ssl::stream<beast::tcp_stream>>;

} // namespace

std::optional<WebSocketEndpoint> WebSocketEndpoint::Parse(std::string_view url) {
    // The parser wants a terminated string, which a string_view does not promise. Its ranges point
    // into this copy, so the copy has to outlive the RangeText calls below.
    const std::string text(url);
    UriUriA uri;
    const char* errorPos = nullptr;
    if (uriParseSingleUriA(&uri, text.c_str(), &errorPos) != URI_SUCCESS) {
        return std::nullopt;
    }
    WebSocketEndpoint endpoint;
    endpoint.Scheme = RangeText(uri.scheme);
    endpoint.Host = RangeText(uri.hostText);
    const std::string port = RangeText(uri.portText);
    std::string target;
    for (const UriPathSegmentA* segment = uri.pathHead; segment; segment = segment->next) {
        target += "/" + RangeText(segment->text);
    }
    if (target.empty()) {
        target = "/";
    }
    if (uri.query.first) {
        target += "?" + RangeText(uri.query);
    }
    endpoint.Target = target;
    // Releases the parser's path list, before the returns below could skip it. The parts were
    // copied out above, so nothing refers to it any more.
    uriFreeUriMembersA(&uri);
    // A relative reference such as "a/b" parses without error but has no scheme, and is turned
    // down here.
    if (endpoint.Scheme.empty() || endpoint.Host.empty()) {
        return std::nullopt;
    }
    // Schemes are case-insensitive, and the later comparisons with "ws" and "wss" are exact. The
    // cast keeps negative char values away from tolower, which is undefined for them.
    for (char& c : endpoint.Scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (port.empty()) {
        endpoint.Port = endpoint.Scheme == "wss" || endpoint.Scheme == "https" ? 443 : 80;
    } else {
        // A port with too many digits for an int makes stoi throw and counts as an unusable URI.
        try {
            endpoint.Port = std::stoi(port);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return endpoint;
}

struct WebSocketLink::Worker {
    Worker(WebSocketLink& owner, std::vector<WebSocketEndpoint> endpointList, std::vector<std::string> protocolList,
           Handlers handlerSet)
        : link(owner), endpoints(std::move(endpointList)), handlers(std::move(handlerSet)) {
        // Builds the header value for the subprotocols: {"a", "b"} becomes "a, b", and an empty
        // list stays an empty text, for which Handshake sends no header.
        for (const std::string& protocol : protocolList) {
            protocols += (protocols.empty() ? "" : ", ") + protocol;
        }
        sslContext.set_verify_mode(ssl::verify_peer);
        // Started last, when the members and the TLS context are ready for the thread to use. The
        // work guard keeps run() from returning while there is nothing to do.
        thread = std::thread([this] { io.run(); });
    }

    ~Worker() {
        asio::post(io, [this] {
            if (channel) {
                channel->Shut();
            }
        });
        guard.reset();
        io.stop();
        // The join comes before the members are destroyed, so no handler or coroutine step runs on
        // a half-destroyed worker. Since the handlers run on this very thread, a link must not be
        // destroyed from inside one of them: a thread cannot join itself.
        thread.join();
    }

    // Takes the endpoints in order and stays with the first that opens. If endpoint 0 refuses and
    // endpoint 1 answers, Serve gets index 1 and endpoint 2 is not contacted. When all fail, the
    // text of the last failure is the one reported.
    awaitable<void> Run() {
        std::string failure = "No endpoint to connect to.";
        closeRequested = false;
        for (std::size_t index = 0; index < endpoints.size() && !closeRequested; ++index) {
            try {
                co_await Open(endpoints[index]);
                co_await Serve(static_cast<int>(index));
                // Serve has already called Finish, so going on to the one below would report
                // Closed twice.
                co_return;
            } catch (const std::exception& error) {
                failure = endpoints[index].Host + ":" + std::to_string(endpoints[index].Port) + ": " + error.what();
                channel.reset();
            }
        }
        // A close the caller asked for is no failure, so it ends with Closed alone.
        if (!closeRequested) {
            Fail(Failure::Connection, failure);
        }
        Finish();
    }

    awaitable<void> Open(WebSocketEndpoint endpoint) {
        std::shared_ptr<Channel> opening;
        if (endpoint.Scheme == "wss") {
            TrustTheSystemsAuthorities();
            opening = std::make_shared<TlsChannel>(io, sslContext);
        } else if (endpoint.Scheme == "ws") {
            opening = std::make_shared<PlainChannel>(io);
        } else {
            throw std::runtime_error("The scheme " + endpoint.Scheme + " is not a websocket's.");
        }
        // Published before the first await, so that Close can find the channel and shut it while
        // it is still being opened.
        channel = opening;
        const bool tunnel = !proxy.Host.empty();
        tcp::resolver resolver(io);
        // With a proxy it is the proxy's name that gets resolved here; the endpoint's own name
        // travels in the CONNECT request.
        const auto addresses = co_await resolver.async_resolve(
            tunnel ? proxy.Host : endpoint.Host, std::to_string(tunnel ? proxy.Port : endpoint.Port), use_awaitable);
        opening->Tcp().expires_after(ConnectTimeout);
        co_await opening->Tcp().async_connect(addresses, use_awaitable);
        if (tunnel) {
            co_await Tunnel(opening, endpoint);
        }
        // The stream stores this callback, and a suspended coroutine can keep the stream until the
        // io_context is destroyed. The token is declared after the context and so goes first,
        // which stops a late pong from touching the handlers.
        std::weak_ptr<bool> alive = aliveToken;
        co_await opening->Handshake(endpoint, protocols, [this, alive] {
            if (alive.lock() && handlers.Pong) {
                handlers.Pong();
            }
        });
    }

    /// Reading the system's authorities takes a core some tens of milliseconds, so they are read once an encrypted
    /// endpoint is first tried, on this thread, rather than on the caller's as the link is made, where a link to
    /// plain endpoints alone would wait for them for nothing.
    void TrustTheSystemsAuthorities() {
        if (!authoritiesRead) {
            sslContext.set_default_verify_paths();
            authoritiesRead = true;
        }
    }

    /// Asks the proxy for a tunnel to the endpoint; the websocket then speaks through it.
    awaitable<void> Tunnel(std::shared_ptr<Channel> opening, WebSocketEndpoint endpoint) {
        const std::string authority = endpoint.Host + ":" + std::to_string(endpoint.Port);
        http::request<http::empty_body> request(http::verb::connect, authority, 11);
        request.set(http::field::host, authority);
        co_await http::async_write(opening->Tcp(), request, use_awaitable);
        beast::flat_buffer buffer;
        http::response_parser<http::empty_body> parser;
        // The answer to CONNECT has no body to wait for; what follows its header already belongs
        // to the tunnelled connection.
        parser.skip(true);
        co_await http::async_read_header(opening->Tcp(), buffer, parser, use_awaitable);
        // Integer division keeps the status class: 200 gives 2 and passes, 407 gives 4 and throws,
        // which sends Run on to the next endpoint.
        if (parser.get().result_int() / 100 != 2) {
            throw std::runtime_error("The proxy refused the tunnel with status " +
                                     std::to_string(parser.get().result_int()) + ".");
        }
    }

    awaitable<void> Serve(int index) {
        // Holds the channel for the whole loop, even after the member has been reset.
        const std::shared_ptr<Channel> open = channel;
        failedThisConnection = false;
        link._connectedIndex = index;
        // Close can arrive when the opening has completed but this coroutine has not yet resumed.
        // The connection is then closed in an orderly way without being announced as opened.
        if (closeRequested) {
            link._state = State::Closing;
            asio::co_spawn(io, CloseHandshake(open), asio::detached);
        } else {
            link._state = State::Open;
            if (handlers.Opened) {
                handlers.Opened(index);
            }
        }
        try {
            // Left by exception alone: a close, an error or Shut makes Read throw.
            for (;;) {
                Received message = co_await open->Read();
                if (message.text && handlers.Message) {
                    handlers.Message(std::move(message.payload));
                }
            }
        } catch (const beast::system_error& error) {
            // A peer's close frame or a close we asked for is an ordinary ending. A write failure
            // has been reported by Writer already, so the read error that follows it is kept
            // quiet.
            const bool orderly = error.code() == websocket::error::closed || closeRequested;
            if (!orderly && !failedThisConnection) {
                Fail(Failure::Stream, error.code().message());
            }
        }
        open->Shut();
        channel.reset();
        // Texts queued for this connection must not go out on the next one.
        outgoing.clear();
        Finish();
    }

    // Starts the close and leaves the teardown to Serve, whose Read ends once the peer has
    // answered. If the handshake fails, shutting the socket ends that Read instead.
    awaitable<void> CloseHandshake(std::shared_ptr<Channel> open) {
        try {
            co_await open->Close();
        } catch (const std::exception&) {
            open->Shut();
        }
    }

    // Sends the queue in order, one text at a time, because the stream allows a single write in
    // progress. Texts added during a write are picked up by the same loop; `writing` keeps Send
    // from starting a second one.
    awaitable<void> Writer(std::shared_ptr<Channel> open) {
        writing = true;
        while (!outgoing.empty() && channel == open) {
            try {
                co_await open->Write(outgoing.front());
            } catch (const std::exception& error) {
                Fail(Failure::Write, error.what());
                failedThisConnection = true;
                open->Shut();
                break;
            }
            outgoing.pop_front();
        }
        writing = false;
    }

    void Fail(Failure kind, const std::string& text) {
        if (handlers.Failed) {
            handlers.Failed(kind, text);
        }
    }

    // The state is Closed before the handler runs, so a handler may call Connect again straight
    // away.
    void Finish() {
        link._connectedIndex = -1;
        link._state = State::Closed;
        if (handlers.Closed) {
            handlers.Closed();
        }
    }

    WebSocketLink& link;
    std::vector<WebSocketEndpoint> endpoints;
    std::string protocols;
    Handlers handlers;
    // Everything below belongs to the thread, which alone reads and writes it.
    ssl::context sslContext{ssl::context::tls_client};
    bool authoritiesRead = false;
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    WebSocketProxy proxy;
    std::shared_ptr<Channel> channel;
    std::deque<std::string> outgoing;
    // Held by the worker alone; others keep weak references to learn whether it still exists.
    std::shared_ptr<bool> aliveToken = std::make_shared<bool>(true);
    bool writing = false;
    bool closeRequested = false;
    bool failedThisConnection = false;
    std::thread thread;
};

WebSocketLink::WebSocketLink(std::vector<WebSocketEndpoint> endpoints, std::vector<std::string> protocols,
                             Handlers handlers)
    : _worker(std::make_unique<Worker>(*this, std::move(endpoints), std::move(protocols), std::move(handlers))) {}

// Defaulted here because Worker is complete only in this source. The worker is the link's last
// member and so is destroyed first, which joins the thread while the atomics it writes still
// exist.
WebSocketLink::~WebSocketLink() = default;

void WebSocketLink::SetProxy(WebSocketProxy proxy) {
    asio::post(_worker->io, [worker = _worker.get(), proxy = std::move(proxy)] { worker->proxy = proxy; });
}

void WebSocketLink::Connect() {
    // Of several simultaneous calls just one moves the state from Closed to Connecting, so a
    // single Run is started.
    State expected = State::Closed;
    if (!_state.compare_exchange_strong(expected, State::Connecting)) {
        return;
    }
    asio::co_spawn(_worker->io, _worker->Run(), asio::detached);
}

void WebSocketLink::Close() {
    asio::post(_worker->io, [worker = _worker.get()] {
        const State state = worker->link._state;
        if (state == State::Closed || worker->closeRequested) {
            return;
        }
        // Makes a second Close do nothing and stops Run from trying further endpoints.
        worker->closeRequested = true;
        if (state == State::Open && worker->channel) {
            worker->link._state = State::Closing;
            asio::co_spawn(worker->io, worker->CloseHandshake(worker->channel), asio::detached);
        } else if (worker->channel) {
            // Still connecting, so there is no websocket to close politely. Shutting the socket
            // makes a connect or handshake in progress throw, and Run then finishes.
            worker->channel->Shut();
        }
    });
}

void WebSocketLink::Send(std::string text) {
    asio::post(_worker->io, [worker = _worker.get(), text = std::move(text)]() mutable {
        // The state is checked on the link's thread when the post runs, not when Send is called,
        // so a refusal reaches the caller through the Failed handler.
        if (worker->link._state != State::Open || !worker->channel) {
            worker->Fail(Failure::Write, "The websocket is not open.");
            return;
        }
        worker->outgoing.push_back(std::move(text));
        if (!worker->writing) {
            asio::co_spawn(worker->io, worker->Writer(worker->channel), asio::detached);
        }
    });
}

void WebSocketLink::Ping() {
    asio::post(_worker->io, [worker = _worker.get()] {
        const std::shared_ptr<Channel> open = worker->channel;
        if (worker->link._state != State::Open || !open || open->pinging) {
            return;
        }
        open->pinging = true;
        // The channel is passed as a parameter because a coroutine keeps its parameters in its own
        // frame. A capture would live in the lambda object, which is gone at the end of this
        // statement while the ping is still going.
        asio::co_spawn(
            worker->io,
            [](std::shared_ptr<Channel> open) -> awaitable<void> {
                try {
                    co_await open->Ping();
                } catch (const std::exception&) {
                    // The read loop reports the broken connection.
                }
                open->pinging = false;
            }(open),
            asio::detached);
    });
}

} // namespace Tessaro::Connection
