#include "server/http/listener.h"

#include <httplib.h>

#include <algorithm>

namespace LocalServer {
namespace {

constexpr const char* Loopback = "127.0.0.1";
constexpr std::size_t MaxBodySize = 8 * 1024 * 1024;
constexpr std::size_t WorkerCount = 16;

std::string LowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Request Convert(const httplib::Request& source, std::string body) {
    Request request;
    request.method = source.method;
    // The target is split before its escapes are decoded, since a device's id may hold any character, a slash too.
    if (source.target.empty()) {
        request.SetTarget(source.path);
    } else {
        request.SetTarget(std::string_view(source.target).substr(0, source.target.find('?')));
        request.path = httplib::detail::decode_url(request.path, false);
        request.deviceId = httplib::detail::decode_url(request.deviceId, false);
    }
    request.query.insert(source.params.begin(), source.params.end());
    for (const auto& [name, value] : source.headers) {
        request.headers.emplace(LowerCase(name), value);
    }
    if (request.Header("content-type").starts_with("application/x-www-form-urlencoded")) {
        httplib::Params form;
        httplib::detail::parse_query_text(body, form);
        request.form.insert(form.begin(), form.end());
    }
    request.body = std::move(body);
    return request;
}

void Deliver(Response response, httplib::Response& target) {
    target.status = response.status;
    for (const auto& [name, value] : response.headers) {
        target.set_header(name, value);
    }
    if (response.body.empty()) {
        return;
    }
    // The library compresses a plain body as it sees fit, but sends a provided one as it stands.
    const std::size_t size = response.body.size();
    target.set_content_provider(size, response.contentType,
                                [body = std::move(response.body), cutOff = response.cutOff](
                                    std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    if (offset > body.size() || length > body.size() - offset) {
                                        return false;
                                    }
                                    return sink.write(body.data() + offset, cutOff ? length / 2 : length) && !cutOff;
                                });
}

/// The library's own limit counts compressed bytes only.
std::string ReadBody(const httplib::Request& source, const httplib::ContentReader& read) {
    if (source.is_multipart_form_data()) {
        throw Refusal(Status::BadRequest, "Multipart bodies are not accepted.");
    }
    std::string body;
    bool tooLarge = source.get_header_value<std::uint64_t>("Content-Length") > MaxBodySize;
    const bool complete = read([&](const char* data, std::size_t size) {
        tooLarge = size > MaxBodySize - body.size();
        if (!tooLarge) {
            body.append(data, size);
        }
        return !tooLarge;
    });
    if (tooLarge) {
        throw Refusal(Status::TooLarge, "The body is too large.");
    }
    if (!complete) {
        throw Refusal(Status::BadRequest, "The body cannot be read.");
    }
    return body;
}

} // namespace

Listener::Listener(int port, Handler handler)
    : _port(port), _handler(std::move(handler)), _http(std::make_unique<httplib::Server>()) {
    _http->new_task_queue = [] { return new httplib::ThreadPool(WorkerCount); };
    _http->set_payload_max_length(MaxBodySize);
    _http->set_tcp_nodelay(true);
    // An idle connection would hold its worker, and with it the shutdown, for seconds.
    _http->set_keep_alive_max_count(1);
    AddRoutes();
    Bind();

    _thread = std::thread([this] { _http->listen_after_bind(); });
    // Until then the library ignores a request to stop.
    while (!_http->is_running()) {
        std::this_thread::yield();
    }
}

Listener::~Listener() {
    _http->stop();
    _thread.join();
}

void Listener::AddRoutes() {
    const auto withBody = [this](const httplib::Request& source, httplib::Response& target,
                                 const httplib::ContentReader& read) {
        try {
            Deliver(_handler(Convert(source, ReadBody(source, read))), target);
        } catch (const Refusal& refusal) {
            Deliver({.status = refusal.Code(), .body = refusal.what(), .contentType = "text/plain"}, target);
        }
    };
    // Every path, also one whose escapes decode to a line break, which a device's id or a name may hold: "." stops
    // at one, and the library would answer 404 on its own.
    constexpr const char* AnyPath = R"([\s\S]*)";
    _http->Post(AnyPath, withBody);
    _http->Put(AnyPath, withBody);
    _http->Patch(AnyPath, withBody);
    _http->Delete(AnyPath, withBody);
    _http->Get(AnyPath, [this](const httplib::Request& source, httplib::Response& target) {
        Deliver(_handler(Convert(source, {})), target);
    });
}

void Listener::Bind() {
    // The library's default would let two servers share one port.
    _http->set_socket_options([this](int socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        _socket = socket;
    });
    const int wanted = _port;
    if (wanted == 0) {
        _port = _http->bind_to_any_port(Loopback);
    } else if (!_http->bind_to_port(Loopback, wanted)) {
        _port = -1;
    }
    _http->set_socket_options(nullptr);
    if (_port < 0) {
        throw std::runtime_error("Cannot listen on port " + std::to_string(wanted) + ".");
    }
    // The library's backlog of five is shorter than the burst of requests at a game's start.
    listen(_socket, SOMAXCONN);
}

} // namespace LocalServer
