/*
 * Measures how long a small message takes to go to a peer and back, with one thread playing both
 * ends. The bare versions send on one socket and then block on the other. The transport versions
 * share one routine, which connects the client, sends a message and keeps updating the scheduler
 * until the server's echo has come back to the client's receiver. The server has to be started
 * before its port can be given to the client.
 */
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/binary/reader.h"
#include "framework/network/tcp/tcp_socket_network.h"
#include "framework/network/udp/udp_socket_network.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

using namespace Velder;
using namespace Tessaro::Network;

// Round trips of one small message on loopback: through each socket transport, and through bare sockets of the
// same kind, so that what the transports add can be read off side by side.

namespace {

constexpr std::size_t MessageSize = 32;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Tells which port the kernel chose for a socket bound to port 0; it has a meaning only after the
// bind.
int BoundPort(int fd) {
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
}

void BareTcpRoundTrip(benchmark::State& state) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in any = Loopback(0);
    bind(listener, reinterpret_cast<const sockaddr*>(&any), sizeof(any));
    listen(listener, 1);
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in target = Loopback(BoundPort(listener));
    // The kernel completes the connection from the listener's queue, so this returns before accept
    // is called and one thread can do both.
    connect(client, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    const int served = accept(listener, nullptr, nullptr);
    const int on = 1;
    // Without this, Nagle's algorithm may hold a small write back until earlier data is
    // acknowledged, and the wait would be measured instead of the trip.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    setsockopt(served, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    std::array<std::uint8_t, MessageSize> buffer{};
    for (auto _ : state) {
        send(client, buffer.data(), buffer.size(), MSG_NOSIGNAL);
        // A stream may hand a message over in pieces; waiting for all 32 bytes keeps a remainder
        // from spilling into the next read.
        recv(served, buffer.data(), buffer.size(), MSG_WAITALL);
        send(served, buffer.data(), buffer.size(), MSG_NOSIGNAL);
        recv(client, buffer.data(), buffer.size(), MSG_WAITALL);
    }
    close(client);
    close(served);
    close(listener);
}
BENCHMARK(BareTcpRoundTrip);

void BareUdpRoundTrip(benchmark::State& state) {
    const int a = socket(AF_INET, SOCK_DGRAM, 0);
    const int b = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in any = Loopback(0);
    bind(a, reinterpret_cast<const sockaddr*>(&any), sizeof(any));
    bind(b, reinterpret_cast<const sockaddr*>(&any), sizeof(any));
    const sockaddr_in toA = Loopback(BoundPort(a));
    const sockaddr_in toB = Loopback(BoundPort(b));
    std::array<std::uint8_t, MessageSize> buffer{};
    for (auto _ : state) {
        sendto(a, buffer.data(), buffer.size(), 0, reinterpret_cast<const sockaddr*>(&toB), sizeof(toB));
        // A datagram arrives whole or not at all, so one plain read takes the entire message.
        recv(b, buffer.data(), buffer.size(), 0);
        sendto(b, buffer.data(), buffer.size(), 0, reinterpret_cast<const sockaddr*>(&toA), sizeof(toA));
        recv(a, buffer.data(), buffer.size(), 0);
    }
    close(a);
    close(b);
}
BENCHMARK(BareUdpRoundTrip);

/// Sends every message back to where it came from; on the client side, counts what comes back.
class Echo final : public Object, public INetworkMessageReceiver {
public:
    void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader& reader) override {
        ++received;
        if (sender) {
            // Reads a fixed 32 bytes, so whatever is sent to an echoing receiver must have a body
            // of that size.
            const std::vector<std::uint8_t> body = reader.ReadBytes(static_cast<int>(MessageSize));
            NetworkMessageSenderExtensions::SendMessage(
                *sender, NetworkMessageData{data.MessageType, false, data.ClientIds}, body);
        }
    }
    // Not owned, so the server must outlive its use here. Null on the client's side, which ends
    // the trip there instead of bouncing the message on for ever.
    INetworkMessageSender* sender = nullptr;
    int received = 0;
};

// Asks `done` before every update, so a condition that already holds costs none. It spins without
// sleeping, and its limit counts updates, not time: after 10,000,001 of them without success it
// throws instead of hanging the run.
template <class Done>
void Pump(Tessaro::Utils::UpdateScheduler& scheduler, const Done& done) {
    for (int rounds = 0; !done(); ++rounds) {
        if (rounds > 10'000'000) {
            throw std::runtime_error("A round trip never came back.");
        }
        scheduler.Update(0, 0);
    }
}

void RoundTrips(benchmark::State& state, Tessaro::Utils::UpdateScheduler& scheduler, INetworkServer& server,
                INetworkClient& client) {
    const auto echo = Make<Echo>();
    echo->sender = &server;
    server.RegisterReceiver(echo);
    const auto back = Make<Echo>();
    client.RegisterReceiver(back);
    // Both callers have already started the server to learn its port, so Start has to bear a
    // second call.
    server.Start();
    client.Connect();
    Pump(scheduler, [&] { return client.Connected(); });
    const std::vector<std::uint8_t> body(MessageSize, 7);
    for (auto _ : state) {
        // Taken before the send, so that only an echo arriving after it ends the wait: with 5
        // received so far, the pump stops at 6. One message is under way at a time.
        const int before = back->received;
        NetworkMessageSenderExtensions::SendMessage(client, NetworkMessageData{1}, body);
        Pump(scheduler, [&] { return back->received > before; });
    }
    client.Dispose();
    server.Dispose();
    // The scheduler lets go of what it updates at its next pass.
    scheduler.Update(0, 0);
}

void TcpTransportRoundTrip(benchmark::State& state) {
    const auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    const auto server = Make<TcpSocketNetworkServer>(scheduler, "127.0.0.1", 0);
    // Port 0 leaves the choice to the system, so the server starts here, ahead of the client,
    // whose constructor needs the real port.
    server->Start();
    const auto client = Make<TcpSocketNetworkClient>(scheduler, "127.0.0.1", server->LocalPort());
    RoundTrips(state, *scheduler, *server, *client);
}
BENCHMARK(TcpTransportRoundTrip);

void UdpTransportRoundTrip(benchmark::State& state) {
    const auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    const auto server = Make<UdpSocketNetworkServer>(scheduler, 4, "bench", 0);
    server->Address = "127.0.0.1";
    server->Port = 0;
    server->Start();
    const auto client = Make<UdpSocketNetworkClient>(scheduler, "bench", 0);
    // This client takes the server's port through a field, which must be set before the shared
    // routine connects it.
    client->ServerPort = server->LocalPort();
    RoundTrips(state, *scheduler, *server, *client);
}
BENCHMARK(UdpTransportRoundTrip);

} // namespace
