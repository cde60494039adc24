/*
 * Plays an HTTP server on loopback that takes requests and leaves them without a full answer. One
 * thread polls the listening socket, the connected callers and a pipe that wakes it for shutdown.
 * It alone touches the callers, while the list of request lines is shared with the test's thread
 * under a lock. The destructor stops and joins that thread before it closes the descriptors.
 */
#include "support/stalling_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>

namespace Testing {
namespace {

// The head promises 4096 bytes but the body breaks off inside a string, so a client goes on
// waiting for the rest.
constexpr std::string_view HalfAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n"
    "{\"login_data\": {\"user_id\": \"";

[[noreturn]] void Fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

StallingListener::StallingListener(Reply reply) : _reply(reply) {
    _socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (_socket < 0 || bind(_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(_socket, SOMAXCONN) != 0 || getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        Fail("No listener on loopback");
    }
    _port = ntohs(address.sin_port);
    if (pipe2(_wake, O_CLOEXEC) != 0) {
        Fail("No pipe to stop the listener");
    }
    _thread = std::thread([this] { Serve(); });
}

StallingListener::~StallingListener() {
    // Set before the write, so that the thread woken from its endless poll finds the flag. The
    // descriptors stay open until it has joined.
    _stopping = true;
    [[maybe_unused]] const ssize_t written = write(_wake[1], "x", 1);
    _thread.join();
    for (const int descriptor : {_socket, _wake[0], _wake[1]}) {
        close(descriptor);
    }
}

std::string StallingListener::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/api/v3";
}

std::vector<std::string> StallingListener::Requests() const {
    const std::scoped_lock locked(_lock);
    return _requests;
}

std::size_t StallingListener::RequestsTo(const std::string& path) const {
    const std::vector<std::string> requests = Requests();
    return static_cast<std::size_t>(std::ranges::count_if(
        requests, [&](const std::string& line) { return line.find("/" + path) != std::string::npos; }));
}

void StallingListener::Serve() {
    std::vector<Caller> callers;
    while (!_stopping) {
        // Slots 0 and 1 are fixed, so the caller at index 0 is watched in slot 2.
        std::vector<pollfd> watched{{_wake[0], POLLIN, 0}, {_socket, POLLIN, 0}};
        for (const Caller& caller : callers) {
            watched.push_back({caller.socket, POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        for (std::size_t at = 0; at < callers.size(); ++at) {
            if (watched[at + 2].revents != 0) {
                Read(callers[at]);
            }
        }
        // Closed callers go only after the loop, and new ones join after that, so that indices and
        // slots match while reading.
        std::erase_if(callers, [](const Caller& caller) { return caller.socket < 0; });
        if ((watched[1].revents & POLLIN) != 0) {
            if (const int accepted = accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC); accepted >= 0) {
                callers.push_back({accepted, {}});
            }
        }
    }
    for (const Caller& caller : callers) {
        close(caller.socket);
    }
}

/// Takes what the caller sent; the first time a request's head is whole, notes it and gives what answer there is.
void StallingListener::Read(Caller& caller) {
    char bytes[4096];
    const ssize_t read = recv(caller.socket, bytes, sizeof(bytes), 0);
    if (read <= 0) {
        close(caller.socket);
        caller.socket = -1;
        return;
    }
    // An answered caller is still read, since unread bytes would make poll return at once each
    // time.
    if (caller.answered) {
        return;
    }
    caller.received.append(bytes, static_cast<std::size_t>(read));
    // A head can arrive in pieces, so the bytes gather until its closing blank line is there.
    if (caller.received.find("\r\n\r\n") == std::string::npos) {
        return;
    }
    caller.answered = true;
    // Noted once the answer has gone out, so that a request seen taken has all the answer that it will get.
    if (_reply == Reply::Half) {
        // MSG_NOSIGNAL turns a write to a caller that has hung up into an error instead of a
        // signal that ends the process.
        [[maybe_unused]] const ssize_t sent = send(caller.socket, HalfAnswer.data(), HalfAnswer.size(), MSG_NOSIGNAL);
    }
    const std::scoped_lock locked(_lock);
    _requests.push_back(caller.received.substr(0, caller.received.find("\r\n")));
}

} // namespace Testing
