/*
 * Fits the Velwire layer to the framework's client, server and message interfaces. Outgoing
 * messages have their type shifted into the engine's range and go to connections chosen when the
 * message is created; incoming ones are shifted back into a header. The receiver then reads the
 * body, and after it the delegates are notified with the header alone. Client and server route a
 * whole range of types through one method, and their handlers point back at them, so Dispose has
 * to unregister these. The installer binds factories that create both from one configuration.
 */
#include "framework/network/engine/velwire_network.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/data/binary/short_encoding.h"

#include <algorithm>

namespace Tessaro::Network {

using Velder::Make;
using Velder::Ref;

namespace {

/// Transport types of 208 and more do not fit the engine's range.
constexpr int TypeLimit = 208;

// Only the type and, on request, the sender are filled in; the channel a message came by is not
// recorded. The sender's id is narrowed to a byte, so connection numbers must stay within 255 to
// be told apart.
NetworkMessageData ReceivedHeader(const Velwire::NetworkMessage& msg, bool withSender) {
    NetworkMessageData header;
    header.MessageType = VelwireMsgType::ConvertType(msg.MsgType);
    if (withSender && msg.Conn) {
        header.ClientIds = NetworkMessageData::Ids({static_cast<std::uint8_t>(msg.Conn->ConnectionId())});
    }
    return header;
}

Base::Error ReadEngineError(Velwire::NetworkMessage& msg) {
    // Read in the order in which the layer's ErrorBody writes: the code, then the text.
    const int code = msg.Reader.ReadInt32();
    return {code, msg.Reader.ReadString()};
}

} // namespace

// Reader and writer

float VelwireNetworkReader::ReadShortFloat() {
    // The counterpart of WriteShortFloat: the value takes two bytes on the wire instead of four,
    // so both ends must use the short form for the same field.
    return IO::ShortEncoding::Decode(_reader.ReadInt16());
}

void VelwireNetworkWriter::Write(std::span<const std::uint8_t> buffer, int offset, int count) {
    // Signs are tested first, then both values are widened so that their sum cannot overflow an
    // int. In a buffer of 5 bytes, offset 2 with count 3 passes and count 4 raises.
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > buffer.size()) {
        throw Velder::OutOfRangeException("The bytes to write lie outside the buffer.");
    }
    // No length goes ahead of the bytes, so the reader has to know the count by other means.
    _writer.Write(buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

void VelwireNetworkWriter::WriteShortFloat(float value) {
    _writer.Write(IO::ShortEncoding::Encode(value));
}

// Message

VelwireNetworkMessage::VelwireNetworkMessage(const NetworkMessageData& data,
                                             std::vector<Ref<Velwire::Connection>> conns)
    : _conns(std::move(conns)) {
    if (data.MessageType >= TypeLimit) {
        throw Velder::ArgumentException("Message type is too big.");
    }
    // Relies on the order of the default topology, reliable at 0 and unreliable at 1; a custom
    // topology has to keep it.
    _channelId = data.Unreliable ? 1 : 0;
    // ConvertType undoes this shift on arrival. The limit above is checked before it, so a type
    // that is too big raises before any byte is written.
    _writer.StartMessage(static_cast<std::uint16_t>(VelwireMsgType::FirstMessage + data.MessageType));
    _writerAdapter = Make<VelwireNetworkWriter>(_writer);
}

void VelwireNetworkMessage::Send() {
    // Writing through the adapter ends here, before the message is marked finished.
    _writerAdapter = nullptr;
    _writer.FinishMessage();
    for (const Ref<Velwire::Connection>& conn : _conns) {
        // Null entries are normal: a server's list has gaps for closed connections, and a client
        // has no connection before Connect.
        if (conn) {
            conn->SendBytes(_writer.AsArray(), _channelId);
        }
    }
}

// Client

VelwireNetworkClient::VelwireNetworkClient(std::string serverAddr, int serverPort,
                                           std::optional<Velwire::HostTopology> topology)
    : _serverAddr(serverAddr.empty() ? DefaultServerAddr : std::move(serverAddr)), _serverPort(serverPort) {
    // Making the client does this too; repeated calls have no effect.
    Velwire::Transport::Init();
    _client = Make<Velwire::Client>();
    // Without a topology the layer's defaults apply: one reliable and one unreliable channel.
    if (topology) {
        _client->Configure(*topology);
    }
    RegisterHandlers();
}

// Each handler captures a bare `this`, so none may stay registered once this object is gone. All
// application types share one handler, which learns the type from the message.
void VelwireNetworkClient::RegisterHandlers() {
    UnregisterHandlers();
    _client->RegisterHandler(Velwire::ConnectType, [this](auto& msg) { OnConnectReceived(msg); });
    _client->RegisterHandler(Velwire::DisconnectType, [this](auto& msg) { OnDisconnectReceived(msg); });
    _client->RegisterHandler(Velwire::ErrorType, [this](auto& msg) { OnErrorReceived(msg); });
    _client->RegisterHandler(VelwireMsgType::Fail, [this](auto& msg) { OnFailReceived(msg); });
    for (std::uint16_t type = VelwireMsgType::FirstMessage; type <= VelwireMsgType::LastMessage; ++type) {
        _client->RegisterHandler(type, [this](auto& msg) { OnMessageReceived(msg); });
    }
}

void VelwireNetworkClient::UnregisterHandlers() {
    // Null once disposed; there is nothing left to unregister then.
    if (!_client) {
        return;
    }
    for (const std::uint16_t type :
         {Velwire::ConnectType, Velwire::DisconnectType, Velwire::ErrorType, VelwireMsgType::Fail}) {
        _client->UnregisterHandler(type);
    }
    for (std::uint16_t type = VelwireMsgType::FirstMessage; type <= VelwireMsgType::LastMessage; ++type) {
        _client->UnregisterHandler(type);
    }
}

std::uint8_t VelwireNetworkClient::ClientId() const {
    // Servers number connections from 1, so 0 stands for no link.
    return Connected() ? static_cast<std::uint8_t>(_client->GetConnection()->ConnectionId()) : 0;
}

bool VelwireNetworkClient::Connected() const {
    return _client && _client->IsConnected();
}

void VelwireNetworkClient::Connect() {
    if (!_client || Connected()) {
        return;
    }
    // Returning does not mean being linked: delegates hear OnClientConnected when the server's
    // welcome arrives.
    _client->Connect(_serverAddr, _serverPort);
}

void VelwireNetworkClient::Disconnect() {
    if (!Connected()) {
        return;
    }
    // Held locally because a delegate told of the disconnect may dispose this object, which clears
    // `_client`.
    const Ref<Velwire::Client> client = _client;
    if (const Ref<Velwire::Connection> conn = client->GetConnection(); conn && conn->HostId() >= 0) {
        // Says goodbye and takes the host out of the registry. The client's own Disconnect below
        // then raises the disconnect event if the host still counts as welcomed.
        Velwire::Transport::RemoveHost(conn->HostId());
    }
    client->Disconnect();
}

void VelwireNetworkClient::AddDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.Register(dlg, *this, Connected());
}

void VelwireNetworkClient::RemoveDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.Remove(dlg);
}

// Takes a stamp from the server's GetTimestamp and gives its age in milliseconds, or 0 before the
// first Connect. The figure holds only while the link does: once the host is removed, its clock
// offset counts as 0.
int VelwireNetworkClient::GetDelay(int serverTimestamp) const {
    const Ref<Velwire::Connection> conn = _client ? _client->GetConnection() : nullptr;
    if (!conn) {
        return 0;
    }
    return Velwire::Transport::GetRemoteDelayTimeMS(conn->HostId(), conn->ConnectionId(), serverTimestamp);
}

Ref<INetworkMessage> VelwireNetworkClient::CreateMessage(const NetworkMessageData& data) {
    std::vector<Ref<Velwire::Connection>> conns;
    if (_client) {
        // The connection is fixed now, not when the message is sent. Before Connect it is null,
        // and Send skips it.
        conns.push_back(_client->GetConnection());
    }
    return Make<VelwireNetworkMessage>(data, std::move(conns));
}

void VelwireNetworkClient::Dispose() {
    // Comes first, while handlers and delegates are still in place, so that the delegates hear of
    // the disconnect. Shutdown follows once the handlers are gone and takes the client out of the
    // frame loop.
    Disconnect();
    UnregisterHandlers();
    if (_client) {
        _client->Shutdown();
        _client = nullptr;
    }
    _delegates.Clear();
    _receiver = nullptr;
}

void VelwireNetworkClient::OnConnectReceived(Velwire::NetworkMessage& /*msg*/) {
    // Keeps this object alive until the method returns, since a delegate may let go of the last
    // reference to it. The other handlers do the same.
    const Ref<VelwireNetworkClient> self(this);
    _delegates.Notify([](auto& dlg) { dlg.OnClientConnected(); });
}

void VelwireNetworkClient::OnDisconnectReceived(Velwire::NetworkMessage& /*msg*/) {
    const Ref<VelwireNetworkClient> self(this);
    _delegates.Notify([](auto& dlg) { dlg.OnClientDisconnected(); });
}

void VelwireNetworkClient::OnErrorReceived(Velwire::NetworkMessage& msg) {
    const Ref<VelwireNetworkClient> self(this);
    _delegates.ReportError(ReadEngineError(msg));
}

void VelwireNetworkClient::OnFailReceived(Velwire::NetworkMessage& msg) {
    const Ref<VelwireNetworkClient> self(this);
    // Reported before disconnecting, so delegates learn the reason ahead of OnClientDisconnected.
    _delegates.ReportError(Base::Error::FromString(msg.Reader.ReadString()));
    Disconnect();
}

void VelwireNetworkClient::OnMessageReceived(Velwire::NetworkMessage& msg) {
    const Ref<VelwireNetworkClient> self(this);
    const NetworkMessageData header = ReceivedHeader(msg, false);
    // A local reference, so the receiver stays alive if it is replaced during its own call. The
    // reader wraps one that lasts only for this dispatch and must not be kept.
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        VelwireNetworkReader reader(msg.Reader);
        receiver->OnMessageReceived(header, reader);
    }
    _delegates.Notify([&](auto& dlg) { dlg.OnMessageReceived(header); });
}

// Server

VelwireNetworkServer::VelwireNetworkServer(Ref<Utils::IUpdateScheduler> updateScheduler, int port,
                                           std::optional<Velwire::HostTopology> topology)
    : _updateScheduler(std::move(updateScheduler)), _server(Make<Velwire::SimpleServer>()), _port(port) {
    if (topology) {
        _server->Configure(*topology);
    }
    // The scheduler is what calls Update and so moves all traffic. Without one, the owner has to
    // call Update itself.
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
    RegisterHandlers();
}

// Has no handler for Fail, which travels from server to client only.
void VelwireNetworkServer::RegisterHandlers() {
    UnregisterHandlers();
    _server->RegisterHandler(Velwire::ConnectType, [this](auto& msg) { OnConnectReceived(msg); });
    _server->RegisterHandler(Velwire::DisconnectType, [this](auto& msg) { OnDisconnectReceived(msg); });
    _server->RegisterHandler(Velwire::ErrorType, [this](auto& msg) { OnErrorReceived(msg); });
    for (std::uint16_t type = VelwireMsgType::FirstMessage; type <= VelwireMsgType::LastMessage; ++type) {
        _server->RegisterHandler(type, [this](auto& msg) { OnMessageReceived(msg); });
    }
}

void VelwireNetworkServer::UnregisterHandlers() {
    if (!_server) {
        return;
    }
    for (const std::uint16_t type : {Velwire::ConnectType, Velwire::DisconnectType, Velwire::ErrorType}) {
        _server->UnregisterHandler(type);
    }
    for (std::uint16_t type = VelwireMsgType::FirstMessage; type <= VelwireMsgType::LastMessage; ++type) {
        _server->UnregisterHandler(type);
    }
}

std::string VelwireNetworkServer::Id() const {
    // Gives "-1" while the server is not listening and after Dispose.
    return std::to_string(_server ? _server->ServerHostId() : -1);
}

void VelwireNetworkServer::Start() {
    if (_running || !_server) {
        return;
    }
    // On failure `_running` is still false, so Start may be called again.
    if (!_server->Listen(_port, Address) || _server->ServerHostId() == -1) {
        throw Velder::InvalidOperationException("Failed to start.");
    }
    // Set before the delegates are told, so that one which calls Stop or Fail at once is not
    // ignored.
    _running = true;
    const Ref<VelwireNetworkServer> self(this);
    _delegates.Notify([](auto& dlg) { dlg.OnServerStarted(); });
}

void VelwireNetworkServer::Stop() {
    if (!_running) {
        return;
    }
    const Ref<VelwireNetworkServer> self(this);
    // Every open connection is ended at once, so the delegates hear of each one before they hear of the stop.
    const std::vector<Ref<Velwire::Connection>> open = _server->Connections();
    // The id has to be read while the endpoint runs; afterwards ServerHostId gives -1. RemoveHost
    // lets the clients know before the server drops its connections.
    if (const int hostId = _server->ServerHostId(); hostId >= 0) {
        Velwire::Transport::RemoveHost(hostId);
    }
    _server->Stop();
    // Cleared before the delegates are told, so a delegate that calls Stop again returns at once
    // instead of repeating the notices.
    _running = false;
    for (const Ref<Velwire::Connection>& conn : open) {
        if (conn) {
            const auto id = static_cast<std::uint8_t>(conn->ConnectionId());
            _delegates.Notify([id](auto& dlg) { dlg.OnClientDisconnected(id); });
        }
    }
    _delegates.Notify([](auto& dlg) { dlg.OnServerStopped(); });
}

// Sends the error to every open connection on channel 0, and does nothing while stopped. The
// connections are not closed here: a client disconnects by itself after reading the message.
void VelwireNetworkServer::Fail(const Base::Error& err) {
    if (!_running) {
        return;
    }
    Velwire::MessageWriter writer;
    writer.StartMessage(VelwireMsgType::Fail);
    // The temporary string lasts until the end of this statement, long enough for the bytes to be
    // copied. A text over 65535 bytes raises.
    writer.Write(std::string_view(err.ToString()));
    writer.FinishMessage();
    for (const Ref<Velwire::Connection>& conn : _server->Connections()) {
        if (conn) {
            conn->SendBytes(writer.AsArray(), 0);
        }
    }
}

void VelwireNetworkServer::AddDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _delegates.Register(dlg, _running);
}

void VelwireNetworkServer::RemoveDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _delegates.Remove(dlg);
}

int VelwireNetworkServer::GetTimestamp() const {
    // The stamp that a client's GetDelay expects. It wraps and can turn negative, so only
    // differences between stamps mean anything.
    return Velwire::Transport::GetNetworkTimestamp();
}

Ref<INetworkMessage> VelwireNetworkServer::CreateMessage(const NetworkMessageData& data) {
    std::vector<Ref<Velwire::Connection>> conns;
    // Ids without an open connection are left out: for 2 and 7 with only 2 open, the message has
    // one recipient. If none is open it goes to nobody, not to all.
    if (_server && data.ClientIds && !data.ClientIds->empty()) {
        for (const std::uint8_t id : *data.ClientIds) {
            if (const Ref<Velwire::Connection> conn = _server->FindConnection(id)) {
                conns.push_back(conn);
            }
        }
    } else if (_server) {
        // No ids, or an empty list, means everyone connected at this moment; a client that joins
        // before Send is not included.
        conns = _server->Connections();
    }
    return Make<VelwireNetworkMessage>(data, std::move(conns));
}

void VelwireNetworkServer::Dispose() {
    // Stopping first lets the delegates hear of each closed connection and of the stop before they
    // are cleared.
    Stop();
    UnregisterHandlers();
    _server = nullptr;
    _delegates.Clear();
    _receiver = nullptr;
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
}

void VelwireNetworkServer::Update() {
    // The reference keeps the server alive if a handler disposes this object, since the host being
    // polled still reads the server's handler map.
    if (const Ref<Velwire::SimpleServer> server = _server) {
        server->Update();
    }
}

void VelwireNetworkServer::OnConnectReceived(Velwire::NetworkMessage& msg) {
    const Ref<VelwireNetworkServer> self(this);
    // A listening host raises connect and disconnect events only with a connection, so it is not
    // tested for null. Error events can come without one.
    const auto id = static_cast<std::uint8_t>(msg.Conn->ConnectionId());
    _delegates.Notify([id](auto& dlg) { dlg.OnClientConnected(id); });
}

void VelwireNetworkServer::OnDisconnectReceived(Velwire::NetworkMessage& msg) {
    const Ref<VelwireNetworkServer> self(this);
    // The connection has already left the server's table, so a message created for this id from
    // within the delegates finds no recipient.
    const auto id = static_cast<std::uint8_t>(msg.Conn->ConnectionId());
    _delegates.Notify([id](auto& dlg) { dlg.OnClientDisconnected(id); });
}

void VelwireNetworkServer::OnErrorReceived(Velwire::NetworkMessage& msg) {
    const Ref<VelwireNetworkServer> self(this);
    _delegates.ReportError(ReadEngineError(msg));
}

void VelwireNetworkServer::OnMessageReceived(Velwire::NetworkMessage& msg) {
    const Ref<VelwireNetworkServer> self(this);
    const NetworkMessageData header = ReceivedHeader(msg, true);
    // The receiver goes first and is the one given the body; delegates get the header with the
    // sender's id.
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        VelwireNetworkReader reader(msg.Reader);
        receiver->OnMessageReceived(header, reader);
    }
    _delegates.Notify([&](auto& dlg) { dlg.OnMessageReceived(header); });
}

// Factories and installer

void VelwireNetworkConfig::Describe(Velder::TypeBuilder<VelwireNetworkConfig>& type) {
    type.Field("ServerAddress", &VelwireNetworkConfig::ServerAddress);
    type.Field("ServerPort", &VelwireNetworkConfig::ServerPort);
}

void VelwireNetworkInstaller::SettingsData::Describe(Velder::TypeBuilder<SettingsData>& type) {
    type.Field("Config", &SettingsData::Config);
}

void VelwireNetworkInstaller::Describe(Velder::TypeBuilder<VelwireNetworkInstaller>& type) {
    type.Field("Settings", &VelwireNetworkInstaller::Settings);
}
VELDER_REGISTER(VelwireNetworkInstaller);

Ref<VelwireNetworkClient> VelwireNetworkClientFactory::DoCreate() {
    // No topology is passed, so the layer's defaults apply.
    return Make<VelwireNetworkClient>(_config.ServerAddress, _config.ServerPort);
}

Ref<VelwireNetworkServer> VelwireNetworkServerFactory::DoCreate() {
    // Of the configuration only the port is used here; the address to listen on is the server
    // class's own constant.
    return Make<VelwireNetworkServer>(_scheduler, _config.ServerPort);
}

void VelwireNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    using Dependency::IResolutionContainer;
    // The configuration is copied into the lambda at installation, so later changes to Settings do
    // not reach the factory and the lambda does not depend on the installer. Scheduler and
    // delegates are resolved when the factory is made.
    container.Bind<VelwireNetworkServerFactory>().ToMethod([config = Settings.Config](IResolutionContainer& r) {
        return Make<VelwireNetworkServerFactory>(config, r.Resolve<Utils::IUpdateScheduler>(),
                                                 r.ResolveList<INetworkServerDelegate>());
    });
    // The interface leads to the binding above, so asking for either type goes through the same
    // rule.
    container.Bind<INetworkServerFactory>().ToLookup<VelwireNetworkServerFactory>();
    container.Bind<VelwireNetworkClientFactory>().ToMethod([config = Settings.Config](IResolutionContainer& r) {
        // Needs no scheduler, because the engine's frame loop polls the clients.
        return Make<VelwireNetworkClientFactory>(config, r.ResolveList<INetworkClientDelegate>());
    });
    container.Bind<INetworkClientFactory>().ToLookup<VelwireNetworkClientFactory>();
}

} // namespace Tessaro::Network
