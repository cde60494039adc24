/*
 * Carries typed messages between hosts over a reliable UDP endpoint and hands each to the handler
 * registered for its type. Client and SimpleServer each own a HostState, which listens to the
 * endpoint, keeps the connections and looks handlers up in its owner's map. Polling drives the
 * endpoint, which calls back into HostState, which dispatches to the handlers. A client counts as
 * connected once the listening host's welcome has brought it a connection number and a clock. A
 * locked registry finds hosts by id and clients for the frame loop, and holds both weakly.
 */
#include "framework/network/engine/velwire_layer.h"

#include "engine/core/exception.h"
#include "engine/scene/frame_loop.h"
#include "host/udp/reliable_udp_endpoint.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <mutex>

namespace Velwire {

using Velder::Make;
using Velder::Ref;

namespace {

/// Every host of this layer shows it before it may speak.
constexpr const char* LinkKey = "velwire/1";
/// The layer's own message: a listening host numbers the connection and gives its clock.
constexpr std::uint16_t WelcomeType = 1;

// Milliseconds since the first call in this process, cut to 32 bits, so the value wraps after
// about 49.7 days. Unsigned subtraction of two readings stays right across the wrap.
std::uint32_t LocalClock() {
    static const auto epoch = std::chrono::steady_clock::now();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch).count());
}

// Builds a whole message, type included, because Dispatch starts reading at the third byte. The
// text is cut to 65535 bytes, the most that Write takes, so that reporting a long error does not
// itself raise.
std::vector<std::uint8_t> ErrorBody(int code, const std::string& message) {
    MessageWriter writer;
    writer.StartMessage(ErrorType);
    writer.Write(static_cast<std::int32_t>(code));
    writer.Write(std::string_view(message).substr(0, 65535));
    return {writer.AsArray().begin(), writer.AsArray().end()};
}

} // namespace

// MessageWriter and MessageReader

void MessageWriter::StartMessage(std::uint16_t type) {
    _bytes.clear();
    _finished = false;
    Write(type);
}

// The bits travel as an integer: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
void MessageWriter::Write(float value) {
    Write(std::bit_cast<std::uint32_t>(value));
}

void MessageWriter::Write(double value) {
    Write(std::bit_cast<std::uint64_t>(value));
}

void MessageWriter::Write(std::string_view value) {
    // Checked before anything is appended, so a text that is too long leaves the message as it
    // was. One that fits goes out behind its length: "abc" becomes 03 00 61 62 63.
    if (value.size() > 0xFFFF) {
        throw Velder::ArgumentException("A text in a message may hold 65535 bytes at most.");
    }
    Write(static_cast<std::uint16_t>(value.size()));
    _bytes.insert(_bytes.end(), value.begin(), value.end());
}

void MessageWriter::WriteLittle(std::uint64_t value, int size) {
    // Shifting gives the same bytes whatever the machine's own byte order: 0x1234 in two bytes
    // becomes 34 12.
    for (int i = 0; i < size; ++i) {
        _bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint8_t MessageReader::ReadByte() {
    return static_cast<std::uint8_t>(ReadLittle(1));
}

std::vector<std::uint8_t> MessageReader::ReadBytes(int count) {
    // The sign is tested before the cast, which would turn -1 into a huge count. Comparing with
    // what is left, instead of adding to the position, cannot overflow. A refused read does not
    // move the position.
    if (count < 0 || static_cast<std::size_t>(count) > _bytes.size() - _position) {
        throw Velder::EndOfStreamException("The message holds fewer bytes than were asked for.");
    }
    std::vector<std::uint8_t> result(_bytes.begin() + static_cast<std::ptrdiff_t>(_position),
                                     _bytes.begin() + static_cast<std::ptrdiff_t>(_position) + count);
    _position += static_cast<std::size_t>(count);
    return result;
}

float MessageReader::ReadSingle() {
    return std::bit_cast<float>(ReadUInt32());
}

double MessageReader::ReadDouble() {
    return std::bit_cast<double>(ReadUInt64());
}

std::string MessageReader::ReadString() {
    const std::vector<std::uint8_t> bytes = ReadBytes(ReadUInt16());
    return {bytes.begin(), bytes.end()};
}

std::uint64_t MessageReader::ReadLittle(int size) {
    if (static_cast<std::size_t>(size) > _bytes.size() - _position) {
        throw Velder::EndOfStreamException("Cannot read past the end of the message.");
    }
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        // Widened before the shift, because a byte promoted to int cannot be shifted by 32 or
        // more, as the upper half of an 8-byte value needs.
        value |= static_cast<std::uint64_t>(_bytes[_position++]) << (8 * i);
    }
    return value;
}

// Hosts

struct HostState final : Host::ReliableUdpEndpoint::IListener {
    // The handler map belongs to the owner and is held by reference: handlers registered later
    // take effect at once, and the map must outlive any dispatch. A client's endpoint is given
    // room for one peer, the host it connects to.
    HostState(bool listening, const HostTopology& topology, std::map<std::uint16_t, Handler>& handlers)
        : listening(listening),
          topology(topology),
          handlers(handlers),
          endpoint(*this, LinkKey, listening ? std::max(topology.MaxConnections, 1) : 1) {
        endpoint.UpdateTime = 0;
    }

    bool listening;
    HostTopology topology;
    std::map<std::uint16_t, Handler>& handlers;
    Host::ReliableUdpEndpoint endpoint;
    // Handed to each connection made here. It is weak, so neither the host nor its connections
    // keep the host alive.
    std::weak_ptr<HostState> self;
    int hostId = -1;
    /// By connection id; a client has one, numbered by the far end once it has welcomed us.
    std::map<int, Ref<Connection>> connections;
    // Turns the endpoint's peer id into the connection id under which `connections` holds the
    // link.
    std::map<std::uint32_t, int> idsByPeer;
    /// A client's offset from the listening host's clock.
    std::uint32_t clockOffset = 0;
    // Set on a client by the welcome and cleared when the link ends; IsConnected depends on it.
    bool welcomed = false;
    /// A failure to listen is the caller's to report.
    bool listeningStarts = false;

    void Dispatch(std::uint16_t type, const Ref<Connection>& conn, std::vector<std::uint8_t> bytes) {
        // A copy: a handler may unregister itself, or others.
        const auto it = handlers.find(type);
        if (it == handlers.end() || !it->second) {
            return;
        }
        const Handler handler = it->second;
        // Position 2 skips the type, so `bytes` must begin with two bytes for it; events raised by
        // the host itself pass {0, 0} for that reason. The reader lives on this stack frame, so a
        // handler must not keep the message.
        MessageReader reader(std::move(bytes), 2);
        NetworkMessage message{type, conn, reader};
        handler(message);
    }

    Ref<Connection> ByPeer(std::uint32_t peer) const {
        const auto it = idsByPeer.find(peer);
        return it == idsByPeer.end() ? nullptr : connections.at(it->second);
    }

    void OnPeerConnected(Host::UdpPeerId peer) override {
        // A client waits for the welcome instead, since it has no number for the connection yet.
        if (!listening) {
            return;
        }
        // Takes the lowest free number, so numbers are reused: with 1 and 3 open the next peer
        // becomes 2.
        int id = 1;
        while (connections.contains(id)) {
            ++id;
        }
        if (id > topology.MaxConnections) {
            endpoint.Disconnect(peer);
            return;
        }
        const auto conn = Make<Connection>(self, hostId, id, peer);
        connections[id] = conn;
        idsByPeer[peer] = id;
        // The welcome is sent before the connect handler runs, so that it goes ahead of whatever
        // the handler sends; a client drops application messages that come before it. Its size is
        // 2 bytes of type, 4 of id and 4 of clock, the 10 that OnWelcome asks for.
        MessageWriter welcome;
        welcome.StartMessage(WelcomeType);
        welcome.Write(static_cast<std::int32_t>(id));
        welcome.Write(LocalClock());
        conn->SendBytes(welcome.AsArray(), 0);
        Dispatch(ConnectType, conn, {0, 0});
    }

    void OnPeerDisconnected(Host::UdpPeerId peer) override {
        // Fetched first, because Forget removes the entry it is found by.
        const Ref<Connection> conn = ByPeer(peer);
        if (!listening) {
            Forget(peer);
            welcomed = false;
            // A client's handler is told even if no welcome ever came; the connection in the
            // message is then null.
            Dispatch(DisconnectType, conn, {0, 0});
            return;
        }
        // A peer turned away for want of a free number has no connection, and its leaving goes
        // unreported.
        if (conn) {
            Forget(peer);
            Dispatch(DisconnectType, conn, {0, 0});
        }
    }

    void Forget(std::uint32_t peer) {
        if (const auto it = idsByPeer.find(peer); it != idsByPeer.end()) {
            connections.erase(it->second);
            idsByPeer.erase(it);
        }
    }

    void OnNetworkError(int code, const std::string& message) override {
        if (listeningStarts) {
            return;
        }
        // The error names no peer, so the message carries the lowest-numbered connection, or null
        // when there is none; it need not be the one concerned.
        Dispatch(ErrorType, connections.empty() ? nullptr : connections.begin()->second, ErrorBody(code, message));
    }

    void OnNetworkReceive(Host::UdpPeerId peer, std::span<const std::uint8_t> data) override {
        // Fewer bytes than a type: not a message of ours, and nothing to answer.
        if (data.size() < 2) {
            return;
        }
        // The type comes low byte first: 30 00 in hexadecimal is 48, the first type open to
        // applications.
        const auto type = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
        std::vector<std::uint8_t> bytes(data.begin(), data.end());
        // Taken once per host. A second welcome falls through and is dropped below, its type being
        // under FirstUserType.
        if (type == WelcomeType && !listening && !welcomed) {
            OnWelcome(peer, std::move(bytes));
            return;
        }
        const Ref<Connection> conn = ByPeer(peer);
        // Connect, disconnect and error events are raised by the host itself, so their types are
        // not accepted from the wire. A peer without a connection has not been welcomed yet or is
        // already forgotten.
        if (type < FirstUserType || !conn) {
            return;
        }
        Dispatch(type, conn, std::move(bytes));
    }

    void OnWelcome(Host::UdpPeerId peer, std::vector<std::uint8_t> bytes) {
        MessageReader reader(std::move(bytes), 2);
        if (reader.Length() < 10) {
            return;
        }
        const int id = reader.ReadInt32();
        // With 5000 on the far clock and 2000 here the offset is 3000. If the far clock is behind,
        // the subtraction wraps, and adding the offset later wraps back to the right value.
        clockOffset = reader.ReadUInt32() - LocalClock();
        // Set before the dispatch, so that a connect handler asking IsConnected is told yes.
        welcomed = true;
        const auto conn = Make<Connection>(self, hostId, id, peer);
        connections[id] = conn;
        idsByPeer[peer] = id;
        Dispatch(ConnectType, conn, {0, 0});
    }

    void Send(std::uint32_t peer, std::span<const std::uint8_t> bytes, int channelId) {
        // A channel outside the topology drops the message without an error.
        if (channelId < 0 || static_cast<std::size_t>(channelId) >= topology.Channels.size()) {
            return;
        }
        endpoint.Send(peer, bytes,
                      topology.Channels[static_cast<std::size_t>(channelId)] ==
                          HostTopology::Quality::ReliableSequenced);
    }
};

void Connection::SendBytes(std::span<const std::uint8_t> bytes, int channelId) {
    // A connection may outlive its host; sending on it then does nothing.
    if (const std::shared_ptr<HostState> host = _host.lock()) {
        host->Send(_peer, bytes, channelId);
    }
}

namespace {

// Shared by the whole process; `lock` guards the other fields. Ids only count upwards, so a stale
// one does not lead to a later host.
struct Registry {
    std::mutex lock;
    int nextHostId = 0;
    std::map<int, std::weak_ptr<HostState>> hosts;
    std::vector<Velder::Weak<Client>> clients;
};

Registry& Hosts() {
    static Registry registry;
    return registry;
}

std::shared_ptr<HostState> NewHost(bool listening, const HostTopology& topology,
                                   std::map<std::uint16_t, Handler>& handlers) {
    auto host = std::make_shared<HostState>(listening, topology, handlers);
    // Possible only once the shared pointer exists, hence not in the constructor.
    host->self = host;
    Registry& registry = Hosts();
    const std::scoped_lock guard(registry.lock);
    host->hostId = registry.nextHostId++;
    registry.hosts[host->hostId] = host;
    return host;
}

std::shared_ptr<HostState> FindHost(int hostId) {
    Registry& registry = Hosts();
    const std::scoped_lock guard(registry.lock);
    const auto it = registry.hosts.find(hostId);
    return it == registry.hosts.end() ? nullptr : it->second.lock();
}

} // namespace

namespace Transport {

void Init() {
    static std::once_flag once;
    // Runs once however many clients and servers are made; a second entry in the frame loop would
    // poll each client twice a frame.
    std::call_once(once, [] { Velder::FrameLoop::On(Velder::FramePhase::Begin).Add(&Client::PollAll); });
}

void RemoveHost(int hostId) {
    if (const std::shared_ptr<HostState> host = FindHost(hostId)) {
        // Goodbyes first, so that the far end hears of it at once rather than by a time-out.
        host->endpoint.Stop();
        Registry& registry = Hosts();
        const std::scoped_lock guard(registry.lock);
        registry.hosts.erase(hostId);
    }
}

int GetNetworkTimestamp() {
    return static_cast<int>(LocalClock());
}

int GetRemoteDelayTimeMS(int hostId, int /*connectionId*/, int timestamp) {
    const std::shared_ptr<HostState> host = FindHost(hostId);
    const std::uint32_t offset = host ? host->clockOffset : 0;
    // With 2500 here and an offset of 3000 the far clock shows 5500, so a stamp of 5400 is 100 ms
    // old. A listening host, or an unknown one, counts with an offset of 0.
    return static_cast<int>(LocalClock() + offset - static_cast<std::uint32_t>(timestamp));
}

} // namespace Transport

// Client

Client::Client() {
    Transport::Init();
    Registry& registry = Hosts();
    const std::scoped_lock guard(registry.lock);
    registry.clients.emplace_back(this);
}

Client::~Client() {
    Shutdown();
}

void Client::Connect(const std::string& address, int port) {
    if (IsConnected()) {
        return;
    }
    if (_host) {
        _host->endpoint.Close();
    }
    // A new host for each attempt, so the welcome, clock offset and connections of an earlier link
    // do not carry over.
    _host = NewHost(false, _topology, _handlers);
    const Host::UdpPeerId peer = _host->endpoint.Connect(address, port);
    // Stands in with id 0 until the welcome brings the real number; Poll then replaces it.
    _connection = Make<Connection>(_host, _host->hostId, 0, peer);
    if (peer == 0) {
        // A start that fails at once is reported as a disconnect. The local copy keeps the host
        // alive if the handler connects again.
        const auto host = _host;
        host->Dispatch(DisconnectType, _connection, {0, 0});
    }
}

void Client::Disconnect() {
    const std::shared_ptr<HostState> host = _host;
    if (!host) {
        return;
    }
    // Asks for the welcome rather than IsConnected, so the handler is still told when RemoveHost
    // has already stopped the endpoint.
    const bool wasConnected = host->welcomed;
    host->welcomed = false;
    host->endpoint.Stop();
    if (wasConnected) {
        host->Dispatch(DisconnectType, _connection, {0, 0});
    }
}

bool Client::IsConnected() const {
    return _host && _host->welcomed && _host->endpoint.IsRunning();
}

void Client::Shutdown() {
    if (_host) {
        _host->endpoint.Stop();
        _host->connections.clear();
    }
    Registry& registry = Hosts();
    const std::scoped_lock guard(registry.lock);
    // Entries of clients that no longer exist are swept out along with this one.
    std::erase_if(registry.clients,
                  [this](const Velder::Weak<Client>& client) { return !client || client.Get() == this; });
}

void Client::Poll() {
    // The copy keeps the host alive while its handlers run, even if one of them reconnects.
    if (const std::shared_ptr<HostState> host = _host) {
        host->endpoint.PollEvents();
        if (host->welcomed && !host->connections.empty()) {
            _connection = host->connections.begin()->second;
        }
    }
}

void Client::PollAll() {
    std::vector<Velder::Weak<Client>> clients;
    {
        Registry& registry = Hosts();
        const std::scoped_lock guard(registry.lock);
        // Copied so that polling happens without the lock: a handler may create or shut down a
        // client, which takes the same mutex and changes the list.
        clients = registry.clients;
    }
    for (const Velder::Weak<Client>& weak : clients) {
        if (const Ref<Client> client = weak) {
            client->Poll();
        }
    }
}

// SimpleServer

SimpleServer::SimpleServer() {
    Transport::Init();
}

SimpleServer::~SimpleServer() {
    Stop();
}

bool SimpleServer::Listen(int port, const std::string& address) {
    // A running server stays as it is, whatever port and address are asked for.
    if (_host && _host->endpoint.IsRunning()) {
        return true;
    }
    _host = NewHost(true, _topology, _handlers);
    _host->listeningStarts = true;
    const bool listening = _host->endpoint.Start(port, address);
    _host->listeningStarts = false;
    if (!listening) {
        _host->hostId = -1;
        return false;
    }
    return true;
}

void SimpleServer::Stop() {
    if (_host) {
        _host->endpoint.Stop();
        // Cleared without dispatching, so whoever must announce the closed connections takes them
        // from Connections beforehand.
        _host->connections.clear();
        _host->idsByPeer.clear();
    }
}

void SimpleServer::Update() {
    // The frame loop polls clients only; a server's owner has to call this regularly.
    if (const std::shared_ptr<HostState> host = _host) {
        host->endpoint.PollEvents();
    }
}

int SimpleServer::ListenPort() const {
    return _host ? _host->endpoint.LocalPort() : 0;
}

int SimpleServer::ServerHostId() const {
    return _host && _host->endpoint.IsRunning() ? _host->hostId : -1;
}

std::vector<Ref<Connection>> SimpleServer::Connections() const {
    std::vector<Ref<Connection>> slots;
    if (!_host || _host->connections.empty()) {
        return slots;
    }
    // The map is sorted, so its last key is the highest id. With connections 1 and 3 there are
    // four slots, of which 0 and 2 stay null; callers must skip those.
    slots.resize(static_cast<std::size_t>(_host->connections.rbegin()->first) + 1);
    for (const auto& [id, conn] : _host->connections) {
        slots[static_cast<std::size_t>(id)] = conn;
    }
    return slots;
}

Ref<Connection> SimpleServer::FindConnection(int connectionId) const {
    if (!_host) {
        return nullptr;
    }
    const auto it = _host->connections.find(connectionId);
    return it == _host->connections.end() ? nullptr : it->second;
}

} // namespace Velwire
