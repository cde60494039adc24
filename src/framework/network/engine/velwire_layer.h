#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The engine's networking layer: hosts that exchange typed messages, each read by the handler registered for its
/// type, on a reliable ordered channel and an unreliable one. Types below `FirstUserType` are the layer's own.
namespace Velwire {

inline constexpr std::uint16_t ConnectType = 32;
inline constexpr std::uint16_t DisconnectType = 33;
inline constexpr std::uint16_t ErrorType = 34;
/// The lowest type that applications send.
inline constexpr std::uint16_t FirstUserType = 48;

/// What each channel guarantees, and how many connections a listening host takes.
struct HostTopology {
    enum class Quality { ReliableSequenced, Unreliable };
    std::vector<Quality> Channels{Quality::ReliableSequenced, Quality::Unreliable};
    int MaxConnections = 100;
};

/// Builds one message: a 16-bit type, then the values in the layer's encoding (little-endian; texts as a 16-bit byte
/// count and UTF-8).
class MessageWriter final {
public:
    void StartMessage(std::uint16_t type);
    void FinishMessage() { _finished = true; }
    std::span<const std::uint8_t> AsArray() const { return _bytes; }

    void Write(bool value) { Write(static_cast<std::uint8_t>(value ? 1 : 0)); }
    void Write(std::uint8_t value) { _bytes.push_back(value); }
    void Write(std::int8_t value) { Write(static_cast<std::uint8_t>(value)); }
    void Write(char16_t value) { WriteLittle(static_cast<std::uint16_t>(value), 2); }
    void Write(std::int16_t value) { WriteLittle(static_cast<std::uint16_t>(value), 2); }
    void Write(std::uint16_t value) { WriteLittle(value, 2); }
    void Write(std::int32_t value) { WriteLittle(static_cast<std::uint32_t>(value), 4); }
    void Write(std::uint32_t value) { WriteLittle(value, 4); }
    void Write(std::int64_t value) { WriteLittle(static_cast<std::uint64_t>(value), 8); }
    void Write(std::uint64_t value) { WriteLittle(value, 8); }
    void Write(float value);
    void Write(double value);
    /// Raises for a text of more than 65535 bytes.
    void Write(std::string_view value);
    void Write(std::span<const std::uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }

private:
    void WriteLittle(std::uint64_t value, int size);

    std::vector<std::uint8_t> _bytes;
    bool _finished = false;
};

/// Reads one message's values after its type; reading past the end raises.
class MessageReader final {
public:
    explicit MessageReader(std::vector<std::uint8_t> bytes, std::size_t position = 0)
        : _bytes(std::move(bytes)), _position(position) {}

    std::size_t Position() const { return _position; }
    std::size_t Length() const { return _bytes.size(); }

    bool ReadBoolean() { return ReadByte() != 0; }
    std::uint8_t ReadByte();
    std::vector<std::uint8_t> ReadBytes(int count);
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadLittle(2)); }
    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadLittle(2)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLittle(4)); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadLittle(4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLittle(8)); }
    std::uint64_t ReadUInt64() { return ReadLittle(8); }
    float ReadSingle();
    double ReadDouble();
    std::string ReadString();

private:
    std::uint64_t ReadLittle(int size);

    std::vector<std::uint8_t> _bytes;
    std::size_t _position;
};

struct HostState;

/// One end of a link between two hosts.
class Connection final : public Velder::Object {
public:
    Connection(std::weak_ptr<HostState> host, int hostId, int connectionId, std::uint32_t peer)
        : _host(std::move(host)), _hostId(hostId), _connectionId(connectionId), _peer(peer) {}

    int HostId() const { return _hostId; }
    int ConnectionId() const { return _connectionId; }
    /// A finished message's bytes on the channel; a channel the topology lacks, or a closed link, sends nothing.
    void SendBytes(std::span<const std::uint8_t> bytes, int channelId);

private:
    friend struct HostState;
    std::weak_ptr<HostState> _host;
    int _hostId;
    int _connectionId;
    std::uint32_t _peer;
};

/// What a handler is given: the link it came by, its type and a reader positioned after the type.
struct NetworkMessage {
    std::uint16_t MsgType = 0;
    Velder::Ref<Connection> Conn;
    MessageReader& Reader;
};

using Handler = std::function<void(NetworkMessage&)>;

/// The layer's process-wide part: hosts by id and the shared clock.
namespace Transport {

void Init();
/// Ends a host: it takes leave of its peers, which hear of the end at once rather than by a time-out.
void RemoveHost(int hostId);
/// Milliseconds on a clock that every host of this layer shares; it wraps.
int GetNetworkTimestamp();
/// Milliseconds since the far end of the link stamped `timestamp`, on the clock it agreed with the host.
int GetRemoteDelayTimeMS(int hostId, int connectionId, int timestamp);

} // namespace Transport

/// Connects to one listening host. The engine polls every client at the start of each frame.
class Client final : public Velder::Object {
public:
    Client();
    ~Client() override;

    void Configure(const HostTopology& topology) { _topology = topology; }
    void Connect(const std::string& address, int port);
    void Disconnect();
    /// Once the far end has taken the link: it numbers the connection.
    bool IsConnected() const;
    /// Null before `Connect`.
    Velder::Ref<Connection> GetConnection() const { return _connection; }
    void RegisterHandler(std::uint16_t type, Handler handler) { _handlers[type] = std::move(handler); }
    void UnregisterHandler(std::uint16_t type) { _handlers.erase(type); }
    void Shutdown();
    /// What the engine calls each frame.
    void Poll();

    /// Called by the frame loop.
    static void PollAll();

private:
    HostTopology _topology;
    std::map<std::uint16_t, Handler> _handlers;
    std::shared_ptr<HostState> _host;
    Velder::Ref<Connection> _connection;
};

/// Listens on a port and keeps its connections in numbered slots, from 1 up.
class SimpleServer final : public Velder::Object {
public:
    SimpleServer();
    ~SimpleServer() override;

    void Configure(const HostTopology& topology) { _topology = topology; }
    /// Port 0 takes a free one; loopback only unless `address` says otherwise.
    bool Listen(int port, const std::string& address = "127.0.0.1");
    void Stop();
    /// Reads what arrived and calls the handlers.
    void Update();
    int ListenPort() const;
    /// -1 while not listening.
    int ServerHostId() const;
    /// Slot i holds connection i; closed ones are empty.
    std::vector<Velder::Ref<Connection>> Connections() const;
    Velder::Ref<Connection> FindConnection(int connectionId) const;
    void RegisterHandler(std::uint16_t type, Handler handler) { _handlers[type] = std::move(handler); }
    void UnregisterHandler(std::uint16_t type) { _handlers.erase(type); }

private:
    HostTopology _topology;
    std::map<std::uint16_t, Handler> _handlers;
    std::shared_ptr<HostState> _host;
};

} // namespace Velwire
