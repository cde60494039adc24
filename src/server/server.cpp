/*
 * Joins an HTTP listener, a websocket listener and an optional room service into one server that
 * can be stopped and started again on the same ports. HTTP requests pass through Serve, which
 * journals them and lets interventions wrap the backend's answer; websocket frames go to a router
 * built over the same backend. Close destroys only the parts that listen, so backend, router and
 * journal last from one Start to the next. State is read and changed inside Backend::With calls.
 */
#include "server/server.h"

#include "server/backend.h"
#include "server/http/listener.h"
#include "server/realtime/wamp_router.h"
#include "server/realtime/websocket_listener.h"
#include "server/rooms/room_service.h"
#include "server/social/social_procedures.h"

#include <stdexcept>
#include <vector>

namespace LocalServer {

// The procedures are installed before Start, so the router has them when the first websocket
// connects.
Server::Server(Options options)
    : _port(options.port),
      _journal(options.requestsKept),
      _backend(std::make_unique<Backend>(options)),
      _webSocketPort(options.webSocketPort),
      _router(std::make_unique<Router>(*_backend)),
      _roomServicePort(options.roomServicePort) {
    InstallSocialProcedures(*_router);
    Start();
}

Server::~Server() {
    Close();
}

// Does nothing while the listener exists. Each port is written back once known, so a 0 becomes the
// port taken and the next Start asks for that one again. A negative room service port means no
// room service. The other room options keep their defaults, so tokens are not checked.
void Server::Start() {
    if (_listener) {
        return;
    }
    _listener = std::make_unique<Listener>(_port, [this](const Request& request) { return Serve(request); });
    _port = _listener->Port();
    _webSockets = std::make_unique<WebSocketListener>(_webSocketPort, *_router);
    _webSocketPort = _webSockets->Port();
    if (_roomServicePort >= 0) {
        RoomService::Options rooms;
        rooms.Port = _roomServicePort;
        _rooms = std::make_unique<RoomService>(rooms);
        _rooms->RunInBackground();
        _roomServicePort = _rooms->Port();
    }
    // The sockets that Stop put on the ports are let go only now, when the new listeners are on
    // them.
    _heldPorts.clear();
    // The websocket port may have been chosen just above, so the login service learns the address
    // here.
    _backend->With([&](Services& services) { services.login.SetWebSocketEndpoints({WebSocketUrl()}); });
}

void Server::Stop() noexcept {
    // A free port can be given to whichever program asks for any port or connects anywhere, and then this server
    // could not listen on it again, while its clients still know only that address. So each port is taken over
    // before its listener closes: in between, another program could take it.
    const std::vector<int> live{_listener ? _listener->Socket() : -1, _webSockets ? _webSockets->Socket() : -1,
                                _rooms ? _rooms->Socket() : -1};
    // A part that is not running shows as -1 and is skipped, so a second Stop holds nothing new.
    for (const int socket : live) {
        try {
            if (socket >= 0) {
                _heldPorts.emplace_back(socket);
            }
        } catch (const std::runtime_error&) {
            // Only a system that refuses a second socket of ours on the port comes here; the server stops all the
            // same, and a `Start` that finds the port taken says so.
        }
    }
    Close();
}

// Shared by Stop and the destructor; only Stop holds the ports first. The websocket listener feeds
// the router, so it has to end while the router still exists.
void Server::Close() {
    _interventions.Resume();
    _listener.reset();
    _webSockets.reset();
    _rooms.reset();
}

std::string Server::Origin() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

std::string Server::BaseUrl() const {
    return Origin() + std::string(ApiRoot);
}

// The path has to be the one WebSocketListener accepts. Port 8081 gives an address ending in
// :8081/ws.
std::string Server::WebSocketUrl() const {
    return "ws://127.0.0.1:" + std::to_string(_webSocketPort) + "/ws";
}

std::string Server::PackagesUrl() const {
    return Origin() + std::string(PackagesRoot);
}

// The entry is made before the answer, so a request still being answered is already in the
// journal; its status follows. Apply gets the backend's work as a function to call, not as a
// finished response.
Response Server::Serve(const Request& request) {
    const std::uint64_t entry = _journal.Add(request);
    Response response = _interventions.Apply(request, [&] { return _backend->Serve(request); });
    _journal.SetStatus(entry, response.status);
    return response;
}

void Server::SetClockOffset(std::int64_t seconds) {
    _backend->With([&](Services& services) { services.clock.SetOffset(seconds); });
}

void Server::PatchLoginAnswers(const std::string& mergePatch) {
    _backend->With([&](Services& services) { services.login.PatchAnswers(ParseObject(mergePatch)); });
}

void Server::AnswerCommand(const std::string& name, const std::string& response) {
    _backend->With([&](Services& services) { services.packets.FixResponse(name, Parse(response)); });
}

std::string Server::PushCommand(std::uint64_t userId, const std::string& name, const std::string& arguments) {
    std::string id;
    _backend->With([&](Services& services) { id = services.pushes.Add(userId, name, ParseObject(arguments)); });
    return id;
}

void Server::LinkAccount(std::uint64_t userId, const std::string& provider, const std::string& externalId) {
    _backend->With([&](Services& services) {
        services.accounts.Register(userId);
        services.links.Attach(userId, provider, externalId);
    });
}

void Server::EndSessions() {
    _backend->With([](Services& services) { services.accounts.EndSessions(); });
}

std::uint64_t Server::LastUserId() const {
    std::uint64_t userId = 0;
    _backend->With([&](Services& services) { userId = services.login.LastUserId(); });
    return userId;
}

// Empty when there is no state for the user. The state is written out as text inside the call, so
// the caller gets a copy and nothing that points into the services.
std::optional<std::string> Server::PlayerState(std::uint64_t userId) const {
    std::optional<std::string> text;
    _backend->With([&](Services& services) {
        if (const auto state = services.accounts.State(userId)) {
            text = Write(*state);
        }
    });
    return text;
}

void Server::SetPlayerState(std::uint64_t userId, const std::string& state) {
    _backend->With([&](Services& services) {
        services.accounts.Register(userId);
        services.accounts.SaveState(userId, ParseObject(state));
    });
}

std::optional<std::string> Server::LevelEnd(std::uint64_t userId, const std::string& attempt) const {
    std::optional<std::string> text;
    _backend->With([&](Services& services) {
        if (const auto end = services.analytics.LevelEnd(userId, attempt)) {
            text = Write(*end);
        }
    });
    return text;
}

std::optional<std::string> Server::FunnelStep(std::uint64_t userId, const std::string& type,
                                              const std::string& step) const {
    std::optional<std::string> text;
    _backend->With([&](Services& services) {
        if (const auto reached = services.analytics.FunnelStep(userId, type, step)) {
            text = Write(*reached);
        }
    });
    return text;
}

} // namespace LocalServer
