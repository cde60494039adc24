#include "server/port_reservation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace LocalServer {

PortReservation::PortReservation(int port) : _socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (_socket < 0) {
        throw std::runtime_error(std::string("Cannot open a socket: ") + std::strerror(errno) + ".");
    }
    // The listener that comes back binds beside this socket only when both allow it.
    const int on = 1;
    setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(_socket);
        throw std::runtime_error("Cannot keep port " + std::to_string(port) + ": " + std::strerror(error) + ".");
    }
}

PortReservation::~PortReservation() {
    close(_socket);
}

} // namespace LocalServer
