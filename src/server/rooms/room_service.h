#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace LocalServer {

/// The realtime room service on the loopback interface: peers authenticate, enter a lobby, create and join rooms in
/// which each gets an actor number, share room properties and raise events to some, to the others or to all. Its
/// clock is the service's time. A goodbye names its cause. Bytes it cannot read cost only the peer that sent them.
/// It serves from the thread that polls it, or from a thread of its own.
class RoomService {
public:
    struct Options {
        std::string Address = "127.0.0.1";
        /// 0 takes a free port.
        int Port = 0;
        int MaxPeers = 64;
        /// When set, peers must name it.
        std::string AppId;
        /// When set, peers must show one of `AcceptedTokens`.
        bool CustomAuthentication = false;
        std::set<std::string> AcceptedTokens;
    };

    explicit RoomService(Options options);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    /// Throws `std::runtime_error` when the port cannot be had.
    void Start();
    void Stop();
    int Port() const;
    /// The UDP socket on the port while started, or -1.
    int Socket() const;
    /// One round of receiving and answering.
    void Poll();
    /// Polls from a thread of its own until `Stop`.
    void RunInBackground();

    /// An event as the service passed it on.
    struct RaisedEvent {
        std::uint8_t code = 0;
        std::int32_t sender = 0;
        bool reliable = true;
    };
    /// Every event that players raised, oldest first.
    std::vector<RaisedEvent> RaisedEvents() const;

    /// Actor numbers in order of entry; empty for a room that does not exist.
    std::vector<std::int32_t> Actors(const std::string& room) const;
    /// Ends a player's connection at once, as a broken network would, with the cause "connection lost".
    void CutConnection(const std::string& room, std::int32_t actor);
    /// Takes a token back: whoever holds it is told that authentication failed and is sent away.
    void RejectToken(const std::string& token);

private:
    struct State;
    std::unique_ptr<State> _state;
    mutable std::recursive_mutex _lock;
    std::thread _thread;
    bool _running = false;
};

} // namespace LocalServer
