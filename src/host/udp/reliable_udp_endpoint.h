#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Host {

/// Names a connection of one endpoint; 0 names none. Never reused by that endpoint.
using UdpPeerId = std::uint32_t;

/// One end of reliable UDP: a socket with connections to peers, each carrying reliable ordered and unreliable
/// messages. A connection counts only once both ends have shown the same connection key, so a peer with another
/// key is never reported. Everything happens inside `PollEvents`, on the caller's thread.
class ReliableUdpEndpoint {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnPeerConnected(UdpPeerId peer) = 0;
        /// Also for a connection that could not be made or that the other end refused.
        virtual void OnPeerDisconnected(UdpPeerId peer) = 0;
        /// `code` is the socket's error number where there is one.
        virtual void OnNetworkError(int code, const std::string& message) = 0;
        virtual void OnNetworkReceive(UdpPeerId peer, std::span<const std::uint8_t> data) = 0;
    };

    /// Error codes of refusals that have no socket error number.
    static constexpr int WrongKeyCode = -1;
    static constexpr int FullCode = -2;

    /// `peerLimit` is the most connections it accepts; an endpoint that only connects needs one.
    ReliableUdpEndpoint(IListener& listener, std::string connectionKey, int peerLimit = 1);
    ~ReliableUdpEndpoint();
    ReliableUdpEndpoint(const ReliableUdpEndpoint&) = delete;
    ReliableUdpEndpoint& operator=(const ReliableUdpEndpoint&) = delete;

    /// Milliseconds between two rounds of the endpoint's own work; polling more often waits for the next round.
    int UpdateTime = 10;

    /// Port 0 takes any free port. A failure is reported to the listener and leaves the endpoint stopped.
    /// A stopping endpoint is closed at once.
    bool Start(int port = 0, const std::string& address = "0.0.0.0");
    bool IsRunning() const;
    /// Running, or stopped and still taking leave of its peers: it wants polling either way.
    bool Busy() const;
    int LocalPort() const;
    /// Starts connecting; the listener hears of the outcome. 0 when not even the attempt could be made.
    UdpPeerId Connect(const std::string& address, int port);
    /// After what is queued for the peer has gone out.
    void Disconnect(UdpPeerId peer);
    /// Reliable messages arrive complete and in order; unreliable ones may be lost or overtaken.
    void Send(UdpPeerId peer, std::span<const std::uint8_t> data, bool reliable);
    /// The first connection whose key was accepted, or 0.
    UdpPeerId FirstPeer() const;
    void PollEvents();
    /// Says goodbye to every peer once it has taken what was sent to it, then closes the socket, within a second
    /// at most and as `PollEvents` goes on being called; a peer that has not answered by then is told goodbye once
    /// more, not waited for. The listener hears nothing more.
    void Stop();
    /// Closes the socket at once, with a goodbye that is not waited for: a peer that misses it learns of the end by
    /// its time-out. The listener hears nothing more.
    void Close();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Host
