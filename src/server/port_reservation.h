#pragma once

namespace LocalServer {

/// Keeps a port on loopback for a server that has stopped serving on it: a socket bound to the port that does not
/// listen or read, so that connections are refused as by a closed port while no other program can be given the port.
/// A listener that allows the address to be reused binds beside it, and the reservation is let go once it serves.
class PortReservation {
public:
    /// Takes over the port of `liveSocket`, a TCP listener's or a UDP socket of ours, before that closes, so that the
    /// port is never free in between: the live socket is made to allow the reservation beside it. Throws
    /// `std::runtime_error` when the system refuses that.
    explicit PortReservation(int liveSocket);
    PortReservation(PortReservation&& other) noexcept;
    ~PortReservation();
    PortReservation(const PortReservation&) = delete;
    PortReservation& operator=(const PortReservation&) = delete;
    PortReservation& operator=(PortReservation&&) = delete;

private:
    int _socket = -1;
};

} // namespace LocalServer
