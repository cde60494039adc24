#include "host/udp/reliable_udp_endpoint.h"

#include <enet/enet.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace Host {

namespace {

enum Channel : std::uint8_t { ReliableChannel, UnreliableChannel, ControlChannel, ChannelCount };
enum Control : std::uint8_t { KeyOffer = 1, KeyAccepted = 2 };
enum Refusal : enet_uint32 { Goodbye = 0, WrongKey = 1, Full = 2 };

/// Seconds a peer may take to show its key.
constexpr double HandshakeTimeout = 5;
/// How long a stopped endpoint waits for its goodbyes to be acknowledged.
constexpr auto StopGrace = std::chrono::seconds(1);

/// The library's clock is process-wide: it is started once and never reset, so every endpoint reads the same time.
void InitialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) {
            throw std::runtime_error("The reliable UDP library cannot start.");
        }
        std::atexit(enet_deinitialize);
    });
}

struct Peer {
    UdpPeerId id = 0;
    bool accepted = false;
    std::chrono::steady_clock::time_point joined = std::chrono::steady_clock::now();
};

} // namespace

struct ReliableUdpEndpoint::State {
    IListener& listener;
    std::string key;
    std::size_t peerLimit;
    ENetHost* host = nullptr;
    std::map<UdpPeerId, ENetPeer*> peers;
    UdpPeerId nextPeer = 1;
    bool accepting = false;
    /// Set while a stopped endpoint takes leave of its peers.
    std::optional<std::chrono::steady_clock::time_point> closingUntil;
    std::chrono::steady_clock::time_point lastRound;

    State(IListener& l, std::string k, int limit)
        : listener(l), key(std::move(k)), peerLimit(static_cast<std::size_t>(std::max(limit, 1))) {}

    static Peer* Of(ENetPeer* peer) { return static_cast<Peer*>(peer->data); }

    void ReportErrno(const std::string& what) {
        const int code = errno;
        listener.OnNetworkError(code, what + ": " + std::strerror(code));
    }

    bool CreateHost(const ENetAddress* address, std::size_t peerCount) {
        InitialiseLibrary();
        errno = 0;
        host = enet_host_create(address, peerCount, ChannelCount, 0, 0);
        if (!host) {
            return false;
        }
        // Bytes that are not ours fail the checksum and are dropped before they can cost anyone anything.
        host->checksum = enet_crc32;
        lastRound = {};
        return true;
    }

    UdpPeerId Track(ENetPeer* peer) {
        auto* state = new Peer{nextPeer++};
        peer->data = state;
        peers[state->id] = peer;
        return state->id;
    }

    void Forget(ENetPeer* peer) {
        if (Peer* state = Of(peer)) {
            peers.erase(state->id);
            delete state;
            peer->data = nullptr;
        }
    }

    std::size_t AcceptedCount() const {
        return static_cast<std::size_t>(
            std::ranges::count_if(peers, [](const auto& entry) { return Of(entry.second)->accepted; }));
    }

    void SendControl(ENetPeer* peer, Control what, std::span<const std::uint8_t> body = {}) {
        std::vector<std::uint8_t> bytes{what};
        bytes.insert(bytes.end(), body.begin(), body.end());
        enet_peer_send(peer, ControlChannel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }

    void OnConnect(ENetPeer* peer) {
        if (!Of(peer)) {
            // Someone connected to us: a listening endpoint.
            Track(peer);
            return;
        }
        const std::vector<std::uint8_t> offer(key.begin(), key.end());
        SendControl(peer, KeyOffer, offer);
    }

    void OnControl(ENetPeer* peer, std::span<const std::uint8_t> data) {
        Peer* state = Of(peer);
        if (!state || state->accepted || data.empty()) {
            return;
        }
        if (data[0] == KeyAccepted && !accepting) {
            state->accepted = true;
            listener.OnPeerConnected(state->id);
            return;
        }
        if (data[0] != KeyOffer || !accepting) {
            return;
        }
        const std::span<const std::uint8_t> offered = data.subspan(1);
        // Compared in full whatever the first difference, so that timing tells nothing about the key.
        bool same = offered.size() == key.size();
        unsigned diff = 0;
        for (std::size_t i = 0; same && i < key.size(); ++i) {
            diff |= static_cast<unsigned>(offered[i] ^ static_cast<std::uint8_t>(key[i]));
        }
        if (!same || diff != 0) {
            enet_peer_disconnect(peer, WrongKey);
            return;
        }
        if (AcceptedCount() >= peerLimit) {
            enet_peer_disconnect(peer, Full);
            return;
        }
        state->accepted = true;
        SendControl(peer, KeyAccepted);
        listener.OnPeerConnected(state->id);
    }

    void OnDisconnect(ENetPeer* peer, enet_uint32 reason) {
        Peer* state = Of(peer);
        if (!state) {
            return;
        }
        const UdpPeerId id = state->id;
        const bool accepted = state->accepted;
        Forget(peer);
        if (!accepting) {
            // Our own connection ended: whether or not it was ever accepted, the caller is waiting to hear.
            if (reason == WrongKey) {
                listener.OnNetworkError(WrongKeyCode, "The server does not accept this connection key.");
            } else if (reason == Full) {
                listener.OnNetworkError(FullCode, "The server is full.");
            }
            listener.OnPeerDisconnected(id);
        } else if (accepted) {
            listener.OnPeerDisconnected(id);
        }
    }

    void DropSilentPeers() {
        const auto now = std::chrono::steady_clock::now();
        for (const auto& [id, peer] : std::map(peers)) {
            const Peer* state = Of(peer);
            if (!state->accepted && std::chrono::duration<double>(now - state->joined).count() > HandshakeTimeout) {
                enet_peer_disconnect(peer, WrongKey);
            }
        }
    }

    void Destroy() {
        if (!host) {
            return;
        }
        for (std::size_t i = 0; i < host->peerCount; ++i) {
            Forget(&host->peers[i]);
        }
        enet_host_destroy(host);
        host = nullptr;
        peers.clear();
        closingUntil.reset();
    }

    /// While stopping, only the goodbyes matter.
    void ServiceClosing() {
        ENetEvent event;
        while (host && !peers.empty() && std::chrono::steady_clock::now() < *closingUntil) {
            const int result = enet_host_service(host, &event, 0);
            if (result <= 0) {
                return;
            }
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                Forget(event.peer);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
        // A peer that has not answered in time (a busy machine, or one that has gone) is told goodbye once more
        // without waiting, as by `Close`, rather than left to find out by its time-out.
        for (const auto& [id, peer] : std::map(peers)) {
            enet_peer_disconnect_now(peer, Goodbye);
        }
        Destroy();
    }
};

ReliableUdpEndpoint::ReliableUdpEndpoint(IListener& listener, std::string connectionKey, int peerLimit)
    : _state(std::make_unique<State>(listener, std::move(connectionKey), peerLimit)) {}

ReliableUdpEndpoint::~ReliableUdpEndpoint() {
    _state->Destroy();
}

bool ReliableUdpEndpoint::Start(int port, const std::string& address) {
    if (_state->closingUntil) {
        _state->Destroy();
    }
    if (_state->host) {
        return true;
    }
    ENetAddress bound{};
    if (enet_address_set_host_ip(&bound, address.c_str()) != 0 || port < 0 || port > 65535) {
        _state->listener.OnNetworkError(EINVAL,
                                        "Not a numeric address and port: " + address + ":" + std::to_string(port));
        return false;
    }
    bound.port = static_cast<enet_uint16>(port);
    // One slot more than the limit, so that a peer over it is turned away at once rather than left to time out.
    if (!_state->CreateHost(&bound, _state->peerLimit + 1)) {
        _state->ReportErrno("Cannot listen on " + address + ":" + std::to_string(port));
        return false;
    }
    _state->accepting = true;
    return true;
}

bool ReliableUdpEndpoint::IsRunning() const {
    return _state->host != nullptr && !_state->closingUntil;
}

bool ReliableUdpEndpoint::Busy() const {
    return _state->host != nullptr;
}

int ReliableUdpEndpoint::LocalPort() const {
    if (!_state->host) {
        return 0;
    }
    ENetAddress address{};
    if (enet_socket_get_address(_state->host->socket, &address) != 0) {
        return 0;
    }
    return address.port;
}

UdpPeerId ReliableUdpEndpoint::Connect(const std::string& address, int port) {
    if (_state->closingUntil) {
        _state->Destroy();
    }
    if (!_state->host) {
        _state->accepting = false;
        if (!_state->CreateHost(nullptr, 1)) {
            _state->ReportErrno("Cannot open a UDP socket");
            return 0;
        }
    }
    ENetAddress target{};
    if (enet_address_set_host(&target, address.c_str()) != 0 || port <= 0 || port > 65535) {
        _state->listener.OnNetworkError(EINVAL, "Cannot find " + address + ":" + std::to_string(port));
        return 0;
    }
    target.port = static_cast<enet_uint16>(port);
    ENetPeer* peer = enet_host_connect(_state->host, &target, ChannelCount, 0);
    if (!peer) {
        _state->listener.OnNetworkError(ENOBUFS, "No connection is free.");
        return 0;
    }
    const UdpPeerId id = _state->Track(peer);
    enet_host_flush(_state->host);
    return id;
}

void ReliableUdpEndpoint::Disconnect(UdpPeerId peer) {
    if (const auto it = _state->peers.find(peer); it != _state->peers.end()) {
        enet_peer_disconnect_later(it->second, Goodbye);
        enet_host_flush(_state->host);
    }
}

void ReliableUdpEndpoint::Send(UdpPeerId peer, std::span<const std::uint8_t> data, bool reliable) {
    const auto it = _state->peers.find(peer);
    if (it == _state->peers.end() || !State::Of(it->second)->accepted) {
        return;
    }
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(it->second, reliable ? ReliableChannel : UnreliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
        return;
    }
    enet_host_flush(_state->host);
}

UdpPeerId ReliableUdpEndpoint::FirstPeer() const {
    for (const auto& [id, peer] : _state->peers) {
        if (State::Of(peer)->accepted) {
            return id;
        }
    }
    return 0;
}

void ReliableUdpEndpoint::PollEvents() {
    State& state = *_state;
    if (!state.host) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - state.lastRound < std::chrono::milliseconds(UpdateTime)) {
        return;
    }
    state.lastRound = now;
    if (state.closingUntil) {
        state.ServiceClosing();
        return;
    }
    state.DropSilentPeers();
    ENetEvent event;
    // The listener may stop or close the endpoint from inside a call; it then hears nothing more.
    while (state.host && !state.closingUntil) {
        const int result = enet_host_service(state.host, &event, 0);
        if (result < 0) {
            state.ReportErrno("The UDP socket failed");
            return;
        }
        if (result == 0) {
            break;
        }
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            state.OnConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            state.OnDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const std::vector<std::uint8_t> data(event.packet->data, event.packet->data + event.packet->dataLength);
            const std::uint8_t channel = event.channelID;
            enet_packet_destroy(event.packet);
            const Peer* peer = State::Of(event.peer);
            if (channel == ControlChannel) {
                state.OnControl(event.peer, data);
            } else if (peer && peer->accepted) {
                state.listener.OnNetworkReceive(peer->id, data);
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    if (state.host) {
        enet_host_flush(state.host);
    }
}

void ReliableUdpEndpoint::Stop() {
    State& state = *_state;
    if (!state.host || state.closingUntil) {
        return;
    }
    // Messages queued before the goodbye (a failure notice, say) still go out, and peers learn of the end at once
    // rather than by a time-out.
    for (const auto& [id, peer] : state.peers) {
        enet_peer_disconnect_later(peer, Goodbye);
    }
    enet_host_flush(state.host);
    state.closingUntil = std::chrono::steady_clock::now() + StopGrace;
    state.lastRound = {};
    state.ServiceClosing();
}

void ReliableUdpEndpoint::Close() {
    if (ENetHost* host = _state->host) {
        for (std::size_t i = 0; i < host->peerCount; ++i) {
            if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) {
                enet_peer_disconnect_now(&host->peers[i], Goodbye);
            }
        }
    }
    _state->Destroy();
}

} // namespace Host
