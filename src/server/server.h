#pragma once

#include "server/control/interventions.h"
#include "server/control/journal.h"
#include "server/options.h"
#include "server/port_reservation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LocalServer {

class Backend;
class Listener;
class RoomService;
class Router;
class WebSocketListener;

/// The game's online services on the loopback interface, served from threads of their own.
/// Documents cross this interface as JSON text. Failures throw `std::runtime_error`.
class Server {
public:
    /// Opens the database and starts listening.
    explicit Server(Options options = {});
    ~Server();

    /// Refuses connections until `Start`, which listens on the same ports again; meanwhile no other program is given
    /// them. Sessions are kept. It throws nothing: a port that the system would not let it keep is one that the next
    /// `Start` may not have.
    void Stop() noexcept;
    void Start();

    int Port() const { return _port; }
    /// The UDP port of the room service on loopback, or -1 when it serves no rooms.
    int RoomServicePort() const { return _roomServicePort; }
    /// Null when it serves no rooms.
    RoomService* Rooms() { return _rooms.get(); }
    /// Scheme, host and port: the address of the translations and of the bare configuration.
    std::string Origin() const;
    /// The address of the backend, to which the client adds the user, the device and a path.
    std::string BaseUrl() const;
    std::string PackagesUrl() const;
    /// The address of the social backend's websocket, which the login hands the client.
    std::string WebSocketUrl() const;

    /// The social backend: its procedures, topics and sessions.
    Router& Realtime() { return *_router; }

    Interventions& Intervene() { return _interventions; }
    Journal& Requests() { return _journal; }

    /// Puts the server's clock ahead of the one in its options.
    void SetClockOffset(std::int64_t seconds);
    /// A JSON merge patch for every login answer, such as `{"generic_data": {"suggested_upgrade": {}}}`.
    void PatchLoginAnswers(const std::string& mergePatch);
    /// Gives every command of this name a fixed response in place of carrying it out.
    void AnswerCommand(const std::string& name, const std::string& response);
    /// Sends a command with every packet answer until the client acknowledges it. Returns its id.
    std::string PushCommand(std::uint64_t userId, const std::string& name, const std::string& arguments);
    /// Gives a social account to a user, who is registered if unknown.
    void LinkAccount(std::uint64_t userId, const std::string& provider, const std::string& externalId);
    void EndSessions();

    /// The user who logged in last, or 0.
    std::uint64_t LastUserId() const;
    /// What the user has saved, if anything.
    std::optional<std::string> PlayerState(std::uint64_t userId) const;
    void SetPlayerState(std::uint64_t userId, const std::string& state);
    /// How the server took the end of one level attempt, if it had one: {"result", "level_ups", "sent_again"}, the
    /// level-up events counted with it and how many more ends of that attempt came, with theirs, and were not counted.
    std::optional<std::string> LevelEnd(std::uint64_t userId, const std::string& attempt) const;
    /// {"sent_again"}, how many more times a funnel's step came once the user had reached it, if the user had.
    std::optional<std::string> FunnelStep(std::uint64_t userId, const std::string& type, const std::string& step) const;

private:
    Response Serve(const Request& request);
    void Close();

    int _port = 0;
    Interventions _interventions;
    Journal _journal;
    std::unique_ptr<Backend> _backend;
    std::unique_ptr<Listener> _listener;
    int _webSocketPort = 0;
    std::unique_ptr<Router> _router;
    std::unique_ptr<WebSocketListener> _webSockets;
    int _roomServicePort = -1;
    std::unique_ptr<RoomService> _rooms;
    /// The HTTP, websocket and room service ports while stopped.
    std::vector<PortReservation> _heldPorts;
};

} // namespace LocalServer
