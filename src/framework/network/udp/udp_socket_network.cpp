/*
 * Carries typed messages over a reliable UDP endpoint, as a client with one server and as a server
 * with many clients. An outgoing message collects its payload in memory and leaves as one
 * datagram, a type byte followed by the payload. Incoming datagrams surface while `Update` polls
 * the endpoint: its callbacks pass the bytes to a message reader, which splits off the type, and
 * the result goes to the delegates first and then to the registered receiver. Both sides enter the
 * scheduler once their endpoint is under way and leave it when the work ends, so callbacks that
 * arrive during polling may change the very state being used.
 */
#include "framework/network/udp/udp_socket_network.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/network/network_installer.h"

#include <algorithm>

namespace Tessaro::Network {

using Velder::Make;
using Velder::Ref;

// UdpSocketMessageReader

void UdpSocketMessageReader::Receive(std::span<const std::uint8_t> data) {
    // An empty datagram has no type byte to read and is dropped. A single byte is valid: the type
    // with an empty payload.
    if (data.empty()) {
        return;
    }
    _type = data[0];
    if (!MessageReceived) {
        return;
    }
    NetworkMessageData header;
    header.MessageType = _type;
    // Id 0 stands for no sender, so `ClientIds` is filled in only on the server side, where ids
    // run from 1 to 255.
    if (_clientId != 0) {
        header.ClientIds = NetworkMessageData::Ids({_clientId});
    }
    // The payload is copied without its first byte, so the reader does not depend on the
    // endpoint's buffer.
    IO::SystemBinaryReader reader(std::vector<std::uint8_t>(data.begin() + 1, data.end()));
    // A copy: the receiver may disconnect, which unsubscribes while this call runs.
    const Handler handler = MessageReceived;
    handler(header, reader);
}

// UdpSocketNetworkMessage

UdpSocketNetworkMessage::UdpSocketNetworkMessage(const NetworkMessageData& data,
                                                 std::weak_ptr<Host::ReliableUdpEndpoint> endpoint,
                                                 std::vector<Host::UdpPeerId> peers)
    : _data(data),
      _memStream(Make<IO::MemoryStream>()),
      _writer(Make<IO::SystemBinaryWriter>(_memStream)),
      _endpoint(std::move(endpoint)),
      _peers(std::move(peers)) {}

// Returns the same writer each time; what is written gathers in `_memStream` until `Send` reads
// it.
Ref<IO::IWriter> UdpSocketNetworkMessage::Writer() {
    return _writer;
}

void UdpSocketNetworkMessage::Send() {
    // The message holds the endpoint weakly, so one that outlives it sends nothing. The locked
    // pointer keeps the endpoint alive for the whole loop.
    const std::shared_ptr<Host::ReliableUdpEndpoint> endpoint = _endpoint.lock();
    if (!endpoint) {
        return;
    }
    const std::span<const std::uint8_t> payload = _memStream->GetBuffer();
    std::vector<std::uint8_t> datagram;
    // One byte more than the payload: 4 payload bytes make a 5-byte datagram with the type at
    // index 0, which is where `UdpSocketMessageReader::Receive` looks for it.
    datagram.reserve(payload.size() + 1);
    datagram.push_back(_data.MessageType);
    datagram.insert(datagram.end(), payload.begin(), payload.end());
    for (const Host::UdpPeerId peer : _peers) {
        endpoint->Send(peer, datagram, !_data.Unreliable);
    }
}

// UdpSocketNetworkClient

UdpSocketNetworkClient::UdpSocketNetworkClient(Ref<Utils::IUpdateScheduler> scheduler, std::string connectionKey,
                                               int updateTime)
    : _scheduler(std::move(scheduler)),
      _client(std::make_shared<Host::ReliableUdpEndpoint>(*this, std::move(connectionKey))) {
    _client->UpdateTime = updateTime;
}

std::uint8_t UdpSocketNetworkClient::ClientId() const {
    // Throws instead of returning 0 or a guess, so code that works with any `INetworkClient` must
    // not ask a UDP client for its id.
    throw Velder::NotSupportedException("A UDP client does not know its id.");
}

// Returning from here does not mean being connected: `_connected` turns true in `OnPeerConnected`,
// which is reached by polling in `Update`.
void UdpSocketNetworkClient::Connect() {
    if (!_client) {
        return;
    }
    _peer = _client->Connect(ServerAddress, ServerPort);
    if (_peer == 0) {
        // The attempt could not even be made (the error is reported): the caller hears of it as of any other.
        _delegates.Notify([](auto& dlg) { dlg.OnClientDisconnected(); });
        return;
    }
    // Scheduling waits until an attempt exists. Without a scheduler the owner has to call `Update`
    // itself, or no events are polled.
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

// Only passes the request to the endpoint. The state, the delegates and the scheduler entry are
// dealt with in `OnPeerDisconnected`.
void UdpSocketNetworkClient::Disconnect() {
    if (_client) {
        _client->Disconnect(_peer);
    }
}

void UdpSocketNetworkClient::AddDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.Register(dlg, *this);
}

void UdpSocketNetworkClient::RemoveDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.Remove(dlg);
}

// The target is fixed now, not at `Send`. With no peer the list stays empty and sending the
// message does nothing.
Ref<INetworkMessage> UdpSocketNetworkClient::CreateMessage(const NetworkMessageData& data) {
    std::vector<Host::UdpPeerId> targets;
    if (_client) {
        if (const Host::UdpPeerId server = _client->FirstPeer()) {
            targets.push_back(server);
        }
    }
    return Make<UdpSocketNetworkMessage>(data, _client, std::move(targets));
}

void UdpSocketNetworkClient::Update() {
    // A callback during polling can take this client out of the scheduler, which may hold the last
    // reference; `self` keeps the object alive until the method returns.
    const Ref<UdpSocketNetworkClient> self(this);
    if (_client && _client->IsRunning()) {
        _client->PollEvents();
    }
}

void UdpSocketNetworkClient::OnPeerConnected(Host::UdpPeerId /*peer*/) {
    _connected = true;
    _delegates.Notify([](auto& dlg) { dlg.OnClientConnected(); });
    // Until this handler is set, the reader notes the type of a datagram and discards the rest.
    _socketMessageReader->MessageReceived = [this](const NetworkMessageData& data, IO::IReader& reader) {
        OnServerMessageReceived(data, reader);
    };
}

void UdpSocketNetworkClient::OnPeerDisconnected(Host::UdpPeerId /*peer*/) {
    _connected = false;
    _peer = 0;
    _delegates.Notify([](auto& dlg) { dlg.OnClientDisconnected(); });
    _socketMessageReader->MessageReceived = nullptr;
    // The endpoint served just this one connection, so it stops and polling ends with it; a later
    // `Connect` schedules the client again.
    if (_client) {
        _client->Stop();
    }
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
}

void UdpSocketNetworkClient::OnNetworkError(int code, const std::string& message) {
    _delegates.ReportError(Base::Error(code, message));
}

void UdpSocketNetworkClient::OnNetworkReceive(Host::UdpPeerId /*peer*/, std::span<const std::uint8_t> data) {
    _socketMessageReader->Receive(data);
}

// Delegates see only the header, while the receiver also gets the payload reader, so no delegate
// can consume bytes the receiver expects.
void UdpSocketNetworkClient::OnServerMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    _delegates.Notify([&](auto& dlg) { dlg.OnMessageReceived(data); });
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        receiver->OnMessageReceived(data, reader);
    }
}

// Afterwards the null `_client` turns `Connect`, `Disconnect` and `Update` into no-ops, and
// `CreateMessage` yields messages without targets.
void UdpSocketNetworkClient::Dispose() {
    if (_client) {
        _client->Close();
    }
    _peer = 0;
    _connected = false;
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    _scheduler = nullptr;
    _socketMessageReader->MessageReceived = nullptr;
    _client = nullptr;
    _delegates.Clear();
    _receiver = nullptr;
}

// UdpSocketNetworkServer

UdpSocketNetworkServer::UdpSocketNetworkServer(Ref<Utils::IUpdateScheduler> updateScheduler, int peerLimit,
                                               std::string connectionKey, int updateTime)
    : _updateScheduler(std::move(updateScheduler)),
      _server(std::make_shared<Host::ReliableUdpEndpoint>(*this, std::move(connectionKey), peerLimit)) {
    _server->UpdateTime = updateTime;
}

void UdpSocketNetworkServer::Start() {
    if (_running || !_server) {
        return;
    }
    // On failure `_running` stays false and nothing is scheduled, so `Start` can be called again.
    if (!_server->Start(Port, Address)) {
        return;
    }
    _running = true;
    _delegates.Notify([](auto& dlg) { dlg.OnServerStarted(); });
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void UdpSocketNetworkServer::Stop() {
    if (!_running) {
        return;
    }
    // Cleared before any delegate is called, so a delegate that calls `Stop` again returns at
    // once.
    _running = false;
    // A restarted server starts from an empty list.
    const std::vector<ClientData> clients = std::exchange(_connectedDataClients, {});
    // The member list is already empty here, so a later `OnPeerDisconnected` for one of these
    // peers finds no entry and does not announce the same departure twice.
    for (const auto& client : clients) {
        _delegates.Notify([&](auto& dlg) { dlg.OnClientDisconnected(client.Id); });
        client.Reader->MessageReceived = nullptr;
    }
    _delegates.Notify([](auto& dlg) { dlg.OnServerStopped(); });
    // Whatever was sent before stopping still reaches the clients, then each is told goodbye; the server stays
    // polled until they have been.
    _server->Stop();
    // If the endpoint is still busy, `Update` removes the server from the scheduler once it has
    // finished.
    if (!_server->Busy()) {
        if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
            scheduler->Remove(Ref<Utils::IUpdateable>(this));
        }
    }
}

void UdpSocketNetworkServer::Fail(const Base::Error& err) {
    _delegates.ReportError(err);
}

void UdpSocketNetworkServer::AddDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _delegates.Register(dlg, _running);
}

void UdpSocketNetworkServer::RemoveDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _delegates.Remove(dlg);
}

int UdpSocketNetworkServer::GetTimestamp() const {
    return SocketTimestamp();
}

// Unlike `Stop`, this does not itself announce departing clients or `OnServerStopped`.
void UdpSocketNetworkServer::Dispose() {
    if (_server) {
        _server->Close();
    }
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    _updateScheduler = nullptr;
    _running = false;
    _delegates.Clear();
    _connectedDataClients.clear();
    _receiver = nullptr;
}

// Missing or empty `ClientIds` means every client connected at this moment; one that joins before
// `Send` is not included.
Ref<INetworkMessage> UdpSocketNetworkServer::CreateMessage(const NetworkMessageData& data) {
    NetworkMessageData header = data;
    if (!header.ClientIds || header.ClientIds->empty()) {
        std::vector<std::uint8_t> everyone;
        for (const auto& client : _connectedDataClients) {
            everyone.push_back(client.Id);
        }
        header.ClientIds = NetworkMessageData::Ids(std::move(everyone));
    }
    std::vector<Host::UdpPeerId> targets;
    // Looping over clients rather than ids drops unknown ids and duplicates. With clients 1, 2 and
    // 3 connected, ids {2, 2, 9} give one target, the peer of client 2.
    for (const auto& client : _connectedDataClients) {
        if (std::ranges::find(*header.ClientIds, client.Id) != header.ClientIds->end()) {
            targets.push_back(client.Client);
        }
    }
    return Make<UdpSocketNetworkMessage>(header, _server, std::move(targets));
}

void UdpSocketNetworkServer::Update() {
    const Ref<UdpSocketNetworkServer> self(this);
    // Tests `Busy` rather than `_running`, because a stopped server must still be polled while it
    // finishes sending.
    if (_server && _server->Busy()) {
        _server->PollEvents();
    }
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler;
        scheduler && !_running && (!_server || !_server->Busy())) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
}

// Goes round 1 to 255 from where the last search ended, so a freed id is not reused until the
// counter comes back to it. With the counter at 255 and clients 255 and 1 connected, it tries 255,
// then 1, returns 2 and leaves the counter at 3. After 255 tries each id has been checked once,
// and the result is empty.
std::optional<std::uint8_t> UdpSocketNetworkServer::NextFreeId() {
    for (int tries = 0; tries < 255; ++tries) {
        const std::uint8_t id = _nextClientID;
        // Wraps from 255 to 1, skipping 0, which means no id.
        _nextClientID = _nextClientID == 255 ? 1 : static_cast<std::uint8_t>(_nextClientID + 1);
        const bool taken =
            std::ranges::any_of(_connectedDataClients, [id](const ClientData& client) { return client.Id == id; });
        if (!taken) {
            return id;
        }
    }
    return std::nullopt;
}

void UdpSocketNetworkServer::OnPeerConnected(Host::UdpPeerId peer) {
    const std::optional<std::uint8_t> id = NextFreeId();
    if (!id) {
        // Every id is taken by a live client: the newcomer is sent away before anyone hears of it.
        _server->Disconnect(peer);
        _delegates.ReportError(Base::Error("A client was refused: 255 clients are connected."));
        return;
    }
    auto reader = Make<UdpSocketMessageReader>(*id);
    reader->MessageReceived = [this](const NetworkMessageData& data, IO::IReader& payload) {
        OnClientMessageReceived(data, payload);
    };
    // Stored before the delegates hear of it, so a delegate can already address the new id through
    // `CreateMessage`.
    _connectedDataClients.push_back(ClientData{peer, *id, reader});
    _delegates.Notify([&](auto& dlg) { dlg.OnClientConnected(*id); });
}

void UdpSocketNetworkServer::OnPeerDisconnected(Host::UdpPeerId peer) {
    const auto it =
        std::ranges::find_if(_connectedDataClients, [peer](const ClientData& client) { return client.Client == peer; });
    // Reached for peers that were never listed, such as a refused newcomer, and for those `Stop`
    // has already announced.
    if (it == _connectedDataClients.end()) {
        return;
    }
    // Copied because `erase` invalidates the iterator, while the reader and id are still needed.
    // Erasing before notifying keeps the departed client out of any broadcast a delegate creates.
    const ClientData client = *it;
    _connectedDataClients.erase(it);
    client.Reader->MessageReceived = nullptr;
    _delegates.Notify([&](auto& dlg) { dlg.OnClientDisconnected(client.Id); });
}

void UdpSocketNetworkServer::OnNetworkError(int code, const std::string& message) {
    _delegates.ReportError(Base::Error(code, message));
}

void UdpSocketNetworkServer::OnNetworkReceive(Host::UdpPeerId peer, std::span<const std::uint8_t> data) {
    // Iterates over a copy, since a receiver may disconnect clients or stop the server and so
    // change the list mid-loop. Data from a peer not in the list is ignored.
    for (const ClientData& client : std::vector(_connectedDataClients)) {
        if (client.Client == peer) {
            client.Reader->Receive(data);
        }
    }
}

void UdpSocketNetworkServer::OnClientMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    _delegates.Notify([&](auto& dlg) { dlg.OnMessageReceived(data); });
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        receiver->OnMessageReceived(data, reader);
    }
}

// Factories and installer

void UdpSocketNetworkConfig::Describe(Velder::TypeBuilder<UdpSocketNetworkConfig>& type) {
    type.Field("ServerAddress", &UdpSocketNetworkConfig::ServerAddress);
    type.Field("ServerPort", &UdpSocketNetworkConfig::ServerPort);
    type.Field("PeerLimit", &UdpSocketNetworkConfig::PeerLimit);
    type.Field("ConnectionKey", &UdpSocketNetworkConfig::ConnectionKey);
    type.Field("UpdateTime", &UdpSocketNetworkConfig::UpdateTime);
}

void UdpSocketNetworkInstaller::SettingsData::Describe(Velder::TypeBuilder<SettingsData>& type) {
    type.Field("Config", &SettingsData::Config);
}

void UdpSocketNetworkInstaller::Describe(Velder::TypeBuilder<UdpSocketNetworkInstaller>& type) {
    type.Field("Settings", &UdpSocketNetworkInstaller::Settings);
}
VELDER_REGISTER(UdpSocketNetworkInstaller);

Ref<UdpSocketNetworkClient> UdpSocketNetworkClientFactory::DoCreate() {
    auto client = Make<UdpSocketNetworkClient>(_scheduler, _config.ConnectionKey, _config.UpdateTime);
    // The constructor does not take the address and port, so they are set here, before `Connect`
    // reads them.
    client->ServerAddress = _config.ServerAddress;
    client->ServerPort = _config.ServerPort;
    return client;
}

Ref<UdpSocketNetworkServer> UdpSocketNetworkServerFactory::DoCreate() {
    auto server =
        Make<UdpSocketNetworkServer>(_scheduler, _config.PeerLimit, _config.ConnectionKey, _config.UpdateTime);
    server->Port = _config.ServerPort;
    return server;
}

void UdpSocketNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // Both factories get the same settings, so `ServerPort` is the port the server listens on as
    // well as the one the client dials.
    BindScheduledNetworkFactories<UdpSocketNetworkServerFactory, UdpSocketNetworkClientFactory>(container,
                                                                                                Settings.Config);
}

} // namespace Tessaro::Network
