// A remote end of the TCP transport in a process of its own, written against the bare socket interface so that it
// shares nothing with the code under test. It speaks the frame format by hand:
//
//   tcp_peer PORT frames    sends a frame split over two writes, then three frames (one of them empty) in one
//                           write, and echoes back as type 4 the payload of the frame the server sends it
//   tcp_peer PORT hostile   announces a frame longer than any server takes and waits to be cut off
//
// It exits 0 when the server behaved as expected.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

bool WriteAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = recv(fd, into + done, count - done, 0);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

Bytes Frame(std::uint8_t type, const Bytes& payload) {
    Bytes frame{type};
    const auto length = static_cast<std::uint32_t>(payload.size());
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

/// The next frame from the server: its payload, or nothing when the connection ended.
bool ReadFrame(int fd, std::uint8_t& type, Bytes& payload) {
    std::uint8_t header[5];
    if (!ReadAll(fd, header, 5)) {
        return false;
    }
    type = header[0];
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        length |= static_cast<std::uint32_t>(header[1 + i]) << (8 * i);
    }
    payload.assign(length, 0);
    return length == 0 || ReadAll(fd, payload.data(), length);
}

int Frames(int fd) {
    const Bytes first = Frame(1, {'h', 'e', 'l', 'l', 'o'});
    if (!WriteAll(fd, Bytes(first.begin(), first.begin() + 3))) {
        return 10;
    }
    std::uint8_t type = 0;
    Bytes payload;
    // The server answers once it has had the first piece.
    if (!ReadFrame(fd, type, payload) || type != 5) {
        return 11;
    }
    Bytes rest(first.begin() + 3, first.end());
    for (const Bytes& frame : {Frame(2, {}), Frame(3, {7, 8})}) {
        rest.insert(rest.end(), frame.begin(), frame.end());
    }
    if (!WriteAll(fd, rest)) {
        return 12;
    }
    if (!ReadFrame(fd, type, payload) || type != 6) {
        return 13;
    }
    if (!WriteAll(fd, Frame(4, payload))) {
        return 14;
    }
    // Wait for the server to close the connection.
    std::uint8_t byte;
    return recv(fd, &byte, 1, 0) == 0 ? 0 : 15;
}

int Hostile(int fd) {
    Bytes frame{9, 0xF0, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    if (!WriteAll(fd, frame)) {
        return 20;
    }
    // The server must cut this connection; it may well send nothing first.
    std::uint8_t byte;
    while (true) {
        const ssize_t n = recv(fd, &byte, 1, 0);
        if (n == 0 || (n < 0 && errno == ECONNRESET)) {
            return 0;
        }
        if (n < 0) {
            return 21;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tcp_peer PORT frames|hostile\n");
        return 2;
    }
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // A server that never answers must not keep this process waiting past the test's own time limit.
    timeval timeout{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(argv[1])));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        std::perror("connect");
        return 3;
    }
    const std::string scenario = argv[2];
    const int result = scenario == "frames" ? Frames(fd) : scenario == "hostile" ? Hostile(fd) : 2;
    close(fd);
    return result;
}
