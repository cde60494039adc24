#include "server/port_reservation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace LocalServer {

namespace {

[[noreturn]] void Refuse(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno) + ".");
}

} // namespace

PortReservation::PortReservation(int liveSocket) {
    int type = 0;
    socklen_t typeSize = sizeof type;
    sockaddr_in address{};
    socklen_t addressSize = sizeof address;
    if (getsockopt(liveSocket, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 ||
        getsockname(liveSocket, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) {
        Refuse("Cannot read the socket whose port is to be kept");
    }
    const std::string port = std::to_string(ntohs(address.sin_port));
    // A listening TCP socket lets another bind beside it only when both share ports; for UDP sharing the address is
    // enough. Only the live socket, which closes next, is changed: a listener that comes back binds beside the
    // reservation by the address alone, as before.
    const int on = 1;
    const int sharing = type == SOCK_STREAM ? SO_REUSEPORT : SO_REUSEADDR;
    if (setsockopt(liveSocket, SOL_SOCKET, sharing, &on, sizeof on) != 0) {
        Refuse("Cannot share port " + port + " with its reservation");
    }
    _socket = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (_socket < 0) {
        Refuse("Cannot open a socket");
    }
    setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(_socket, SOL_SOCKET, sharing, &on, sizeof on);
    if (bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(_socket);
        errno = error;
        Refuse("Cannot keep port " + port);
    }
}

PortReservation::PortReservation(PortReservation&& other) noexcept : _socket(std::exchange(other._socket, -1)) {}

PortReservation::~PortReservation() {
    if (_socket >= 0) {
        close(_socket);
    }
}

} // namespace LocalServer
