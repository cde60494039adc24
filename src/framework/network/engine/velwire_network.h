#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/network/engine/velwire_layer.h"
#include "framework/network/network_delegate_list.h"

#include <optional>

namespace Tessaro::Network {

/// Engine message types of this transport: transport type t travels as 49 + t.
namespace VelwireMsgType {

inline constexpr std::uint16_t Fail = 48;
inline constexpr std::uint16_t Highest = 48;
/// The first engine type of a transport message, and the last one that receivers listen to.
inline constexpr std::uint16_t FirstMessage = 49;
inline constexpr std::uint16_t LastMessage = 254;

inline std::uint8_t ConvertType(std::uint16_t type) {
    return static_cast<std::uint8_t>(type - FirstMessage);
}

} // namespace VelwireMsgType

/// Reads a payload in the engine's message encoding.
class VelwireNetworkReader final : public Velder::Object, public IO::IReader {
public:
    explicit VelwireNetworkReader(Velwire::MessageReader& reader) : _reader(reader) {}

    bool ReadBoolean() override { return _reader.ReadBoolean(); }
    std::uint8_t ReadByte() override { return _reader.ReadByte(); }
    std::vector<std::uint8_t> ReadBytes(int count) override { return _reader.ReadBytes(count); }
    double ReadDouble() override { return _reader.ReadDouble(); }
    std::int16_t ReadInt16() override { return _reader.ReadInt16(); }
    std::int32_t ReadInt32() override { return _reader.ReadInt32(); }
    std::int64_t ReadInt64() override { return _reader.ReadInt64(); }
    float ReadSingle() override { return _reader.ReadSingle(); }
    std::string ReadString() override { return _reader.ReadString(); }
    std::uint16_t ReadUInt16() override { return _reader.ReadUInt16(); }
    std::uint32_t ReadUInt32() override { return _reader.ReadUInt32(); }
    std::uint64_t ReadUInt64() override { return _reader.ReadUInt64(); }
    float ReadShortFloat() override;
    bool Finished() const override { return _reader.Position() >= _reader.Length(); }

private:
    Velwire::MessageReader& _reader;
};

/// Writes a payload in the engine's message encoding.
class VelwireNetworkWriter final : public Velder::Object, public IO::IWriter {
public:
    explicit VelwireNetworkWriter(Velwire::MessageWriter& writer) : _writer(writer) {}

    using IWriter::Write;
    void Write(bool value) override { _writer.Write(value); }
    void Write(std::uint8_t value) override { _writer.Write(value); }
    void Write(std::int8_t value) override { _writer.Write(value); }
    void Write(char16_t value) override { _writer.Write(value); }
    void Write(std::int16_t value) override { _writer.Write(value); }
    void Write(std::uint16_t value) override { _writer.Write(value); }
    void Write(std::int32_t value) override { _writer.Write(value); }
    void Write(std::uint32_t value) override { _writer.Write(value); }
    void Write(std::int64_t value) override { _writer.Write(value); }
    void Write(std::uint64_t value) override { _writer.Write(value); }
    void Write(float value) override { _writer.Write(value); }
    void Write(double value) override { _writer.Write(value); }
    void Write(std::string_view value) override { _writer.Write(value); }
    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override;
    void WriteShortFloat(float value) override;

private:
    Velwire::MessageWriter& _writer;
};

/// One engine message, sent on the header's channel to each of its connections.
class VelwireNetworkMessage final : public Velder::Object, public INetworkMessage {
public:
    /// Raises "Message type is too big." for a type of 208 or more.
    VelwireNetworkMessage(const NetworkMessageData& data, std::vector<Velder::Ref<Velwire::Connection>> conns);

    /// Null once sent: nothing more can be written.
    Velder::Ref<IO::IWriter> Writer() override { return _writerAdapter; }
    void Send() override;
    int ChannelId() const { return _channelId; }

private:
    Velwire::MessageWriter _writer;
    Velder::Ref<IO::IWriter> _writerAdapter;
    std::vector<Velder::Ref<Velwire::Connection>> _conns;
    int _channelId = 0;
};

/// A client over the engine's networking layer, which the engine polls at the start of every frame.
class VelwireNetworkClient final : public Velder::Object, public INetworkClient {
public:
    static constexpr const char* DefaultServerAddr = "localhost";

    explicit VelwireNetworkClient(std::string serverAddr = {}, int serverPort = 8888,
                                  std::optional<Velwire::HostTopology> topology = std::nullopt);

    std::uint8_t ClientId() const override;
    bool Connected() const override;
    void Connect() override;
    void Disconnect() override;
    void AddDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    int GetDelay(int serverTimestamp) const override;
    bool LatencySupported() const override { return false; }
    int Latency() const override { return -1; }
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Dispose() override;

    const std::string& ServerAddr() const { return _serverAddr; }
    int ServerPort() const { return _serverPort; }

private:
    void RegisterHandlers();
    void UnregisterHandlers();
    void OnConnectReceived(Velwire::NetworkMessage& msg);
    void OnDisconnectReceived(Velwire::NetworkMessage& msg);
    void OnErrorReceived(Velwire::NetworkMessage& msg);
    void OnFailReceived(Velwire::NetworkMessage& msg);
    void OnMessageReceived(Velwire::NetworkMessage& msg);

    Velder::Ref<INetworkMessageReceiver> _receiver;
    ClientDelegateList _delegates;
    Velder::Ref<Velwire::Client> _client;
    std::string _serverAddr;
    int _serverPort;
};

/// A server over the engine's networking layer, pumped by the update scheduler from its construction on.
class VelwireNetworkServer final : public Velder::Object, public INetworkServer, public Utils::IUpdateable {
public:
    static constexpr int DefaultPort = 8888;

    explicit VelwireNetworkServer(Velder::Ref<Utils::IUpdateScheduler> updateScheduler, int port = DefaultPort,
                                  std::optional<Velwire::HostTopology> topology = std::nullopt);

    bool Running() const override { return _running; }
    std::string Id() const override;
    /// Raises "Failed to start." when the port cannot be listened on.
    void Start() override;
    void Stop() override;
    void Fail(const Base::Error& err) override;
    void AddDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RemoveDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) override;
    void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) override { _receiver = receiver; }
    int GetTimestamp() const override;
    bool LatencySupported() const override { return false; }
    Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;
    void Dispose() override;
    void Update() override;

    /// The port it listens on while running; with port 0, a free one.
    int LocalPort() const { return _server ? _server->ListenPort() : 0; }
    /// Every interface, as players on other machines reach it; narrowed to loopback for a server of this machine only.
    std::string Address = "0.0.0.0";

private:
    void RegisterHandlers();
    void UnregisterHandlers();
    void OnConnectReceived(Velwire::NetworkMessage& msg);
    void OnDisconnectReceived(Velwire::NetworkMessage& msg);
    void OnErrorReceived(Velwire::NetworkMessage& msg);
    void OnMessageReceived(Velwire::NetworkMessage& msg);

    Velder::Ref<INetworkMessageReceiver> _receiver;
    ServerDelegateList _delegates;
    /// The scheduler holds this while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _updateScheduler;
    Velder::Ref<Velwire::SimpleServer> _server;
    int _port;
    bool _running = false;
};

/// The settings of `VelwireNetworkInstaller`.
struct VelwireNetworkConfig {
    static void Describe(Velder::TypeBuilder<VelwireNetworkConfig>& type);

    std::string ServerAddress = "localhost";
    int ServerPort = 8888;
};

class VelwireNetworkClientFactory final : public BaseNetworkClientFactory<VelwireNetworkClient> {
public:
    VelwireNetworkClientFactory(VelwireNetworkConfig config,
                                std::vector<Velder::Ref<INetworkClientDelegate>> delegates = {})
        : BaseNetworkClientFactory(std::move(delegates)), _config(std::move(config)) {}

protected:
    Velder::Ref<VelwireNetworkClient> DoCreate() override;

private:
    VelwireNetworkConfig _config;
};

class VelwireNetworkServerFactory final
    : public ScheduledNetworkServerFactory<VelwireNetworkServer, VelwireNetworkConfig> {
public:
    using ScheduledNetworkServerFactory::ScheduledNetworkServerFactory;

protected:
    Velder::Ref<VelwireNetworkServer> DoCreate() override;
};

/// Binds the engine-networking transport's factories.
class VelwireNetworkInstaller final : public Dependency::SubInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        VelwireNetworkConfig Config;
    };

    static void Describe(Velder::TypeBuilder<VelwireNetworkInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Network
