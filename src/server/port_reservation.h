#pragma once

namespace LocalServer {

/// Keeps a TCP port on loopback for a server that has stopped listening on it: a socket bound to the port that does
/// not listen, so that connections are refused as by a closed port while no other program can be given the port.
/// A listener that allows the address to be reused binds beside it, and the reservation is let go once it listens.
class PortReservation {
public:
    /// Throws `std::runtime_error` when the port is taken.
    explicit PortReservation(int port);
    ~PortReservation();
    PortReservation(const PortReservation&) = delete;
    PortReservation& operator=(const PortReservation&) = delete;

private:
    int _socket = -1;
};

} // namespace LocalServer
