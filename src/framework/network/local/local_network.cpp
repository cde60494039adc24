/*
 * Carries messages between a server and its clients inside one process, with a memory stream in
 * place of a socket. A client registers with the server to get an id, then creates a message,
 * writes the payload and calls Send, which runs the server's receiver and delegates before it
 * returns. Messages from the server go the same way, to clients picked by id. The bridge classes
 * pair this server with a second network server, so that one message, start or stop reaches both,
 * while calls from in-process clients go to the local half alone.
 */
#include "framework/network/local/local_network.h"

#include "engine/core/exception.h"
#include "framework/core/random/random_utils.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/binary/writer_group.h"
#include "framework/data/streams/memory_stream.h"

#include <algorithm>

namespace Tessaro::Network {

using Velder::Make;
using Velder::Ref;

// LocalNetworkMessage

LocalNetworkMessage::LocalNetworkMessage(const NetworkMessageData& data, std::vector<Ref<LocalNetworkClient>> clients)
    : _clients(std::move(clients)) {
    Init(data);
}

LocalNetworkMessage::LocalNetworkMessage(const NetworkMessageData& data, Ref<LocalNetworkClient> origin,
                                         Ref<ILocalNetworkServer> server)
    : _server(std::move(server)), _origin(std::move(origin)) {
    Init(data);
}

void LocalNetworkMessage::Init(const NetworkMessageData& data) {
    _data = data;
    _stream = Make<IO::MemoryStream>();
    _writer = Make<IO::SystemBinaryWriter>(_stream);
}

Ref<IO::IWriter> LocalNetworkMessage::Writer() {
    return _writer;
}

void LocalNetworkMessage::Send() {
    // Writer() returns null from here on, so the recipients called below cannot fetch it to add to
    // the payload.
    _writer = nullptr;
    // Held for the call: a recipient may drop its last handle to this message.
    const Ref<LocalNetworkMessage> self(this);
    if (_server) {
        _server->OnLocalMessageReceived(_origin, *this);
    }
    for (const auto& client : _clients) {
        if (client) {
            client->OnLocalMessageReceived(*this);
        }
    }
}

// Copies the whole payload on each call, so one recipient's reading does not move another's
// position. It also stores the byte count in the header, 12 for a 12-byte payload.
Ref<IO::IReader> LocalNetworkMessage::Receive() {
    std::vector<std::uint8_t> bytes = _stream->ToArray();
    _data.MessageLength = static_cast<std::int32_t>(bytes.size());
    return Make<IO::SystemBinaryReader>(std::move(bytes));
}

// LocalNetworkServer

LocalNetworkServer::LocalNetworkServer() : _id(Utils::RandomUtils::GetUuid()) {}

// Connecting and disconnecting change _clients, so loops that do either walk this copy, which also
// keeps the clients alive meanwhile.
std::vector<Ref<LocalNetworkClient>> LocalNetworkServer::ClientSnapshot() const {
    std::vector<Ref<LocalNetworkClient>> clients;
    clients.reserve(_clients.size());
    for (const auto& [client, id] : _clients) {
        clients.push_back(client);
    }
    return clients;
}

// Matches by object address, not by id. The iterator holds only until _clients next changes.
std::vector<std::pair<Ref<LocalNetworkClient>, std::uint8_t>>::iterator
LocalNetworkServer::Find(const LocalNetworkClient* client) {
    return std::find_if(_clients.begin(), _clients.end(),
                        [client](const auto& entry) { return entry.first.Get() == client; });
}

void LocalNetworkServer::Start() {
    if (_running) {
        return;
    }
    // Set before the clients are connected, because Connect goes no further than registration
    // while the server is not running.
    _running = true;
    // Walks a copy, so a delegate can add or remove delegates during its callback. One removed
    // midway is still called in this round.
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnServerStarted();
    }
    for (const auto& client : ClientSnapshot()) {
        if (!client->Connected()) {
            client->Connect();
        }
    }
}

// Delegates hear of the stop first, then of each client leaving. Disconnected clients drop out of
// the list, so a later Start does not bring them back; they have to call Connect again.
void LocalNetworkServer::Stop() {
    if (!_running) {
        return;
    }
    _running = false;
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnServerStopped();
    }
    for (const auto& client : ClientSnapshot()) {
        if (client->Connected()) {
            client->Disconnect();
        }
    }
}

// Clients report the error to their delegates and then disconnect, all before the server stops. On
// a server that is not running, Stop does nothing, but registered clients still hear the error.
void LocalNetworkServer::Fail(const Base::Error& err) {
    for (const auto& client : ClientSnapshot()) {
        client->OnServerFailed(err);
    }
    Stop();
}

void LocalNetworkServer::AddDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _delegates.push_back(dlg);
    // A delegate added late is told of the start at once, but not of clients that connected
    // earlier.
    if (_running) {
        dlg->OnServerStarted();
    }
}

void LocalNetworkServer::RemoveDelegate(const Ref<INetworkServerDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

int LocalNetworkServer::GetTimestamp() const {
    // Keeps the low 32 bits, so the value wraps into the negatives: 2147483648 ms is returned as
    // -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(Utils::TimeUtils::TimestampMilliseconds()));
}

void LocalNetworkServer::Dispose() {
    Stop();
    _delegates.clear();
    // Stop leaves clients that registered but never connected in the list; their handles are
    // released here.
    _clients.clear();
}

Ref<INetworkMessage> LocalNetworkServer::CreateMessage(const NetworkMessageData& data) {
    return CreateLocalMessage(data);
}

Ref<ILocalNetworkMessage> LocalNetworkServer::CreateLocalMessage(const NetworkMessageData& data) {
    std::vector<Ref<LocalNetworkClient>> recipients;
    if (_running) {
        // Recipients are fixed now, not at Send. A null or empty id list means everyone; with
        // clients 1, 2 and 3, the list {2, 5} picks only client 2, and the unknown 5 is ignored.
        const bool everyone = !data.ClientIds || data.ClientIds->empty();
        for (const auto& [client, id] : _clients) {
            if (everyone || std::find(data.ClientIds->begin(), data.ClientIds->end(), id) != data.ClientIds->end()) {
                recipients.push_back(client);
            }
        }
    }
    NetworkMessageData header = data;
    header.ClientIds = nullptr;
    return Make<LocalNetworkMessage>(header, std::move(recipients));
}

// Picks the lowest free id from 1 to 254; 0 is what a client resets to on disconnect. Say A and B
// register before the start and get 1 and 2. Start connects them again: A finds both taken and
// moves to 3, then B gets the freed 1. An id is therefore settled only once its client is
// connected.
std::uint8_t LocalNetworkServer::OnClientConnecting(const Ref<LocalNetworkClient>& client) {
    // The client's earlier id stays taken while the new one is chosen, then is freed.
    for (int id = 1; id <= 254; ++id) {
        const bool taken =
            std::any_of(_clients.begin(), _clients.end(), [id](const auto& entry) { return entry.second == id; });
        if (!taken) {
            if (const auto it = Find(client.Get()); it != _clients.end()) {
                it->second = static_cast<std::uint8_t>(id);
            } else {
                _clients.emplace_back(client, static_cast<std::uint8_t>(id));
            }
            return static_cast<std::uint8_t>(id);
        }
    }
    throw Velder::InvalidOperationException("Too many clients.");
}

void LocalNetworkServer::OnClientConnected(const Ref<LocalNetworkClient>& client) {
    const auto it = Find(client.Get());
    if (!_running || it == _clients.end()) {
        return;
    }
    // Copied out because a delegate may change _clients and invalidate the iterator.
    const std::uint8_t id = it->second;
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientConnected(id);
    }
}

void LocalNetworkServer::OnClientDisconnected(const Ref<LocalNetworkClient>& client) {
    const auto it = Find(client.Get());
    if (it == _clients.end()) {
        return;
    }
    const std::uint8_t id = it->second;
    // Removed before the delegates are told, so a message they create in the callback no longer
    // targets this client, and its id is free again.
    _clients.erase(it);
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientDisconnected(id);
    }
}

void LocalNetworkServer::OnLocalMessageReceived(const Ref<LocalNetworkClient>& origin, ILocalNetworkMessage& msg) {
    const auto it = Find(origin.Get());
    // A client that left between creating and sending its message is no longer listed, so the
    // message is dropped.
    if (it == _clients.end()) {
        return;
    }
    NetworkMessageData header = msg.Data();
    // On arrival the id list names the sender, whatever the client had put there.
    header.ClientIds = NetworkMessageData::Ids({it->second});
    // The local handle keeps the receiver alive if the callback registers another one.
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        const Ref<IO::IReader> reader = msg.Receive();
        receiver->OnMessageReceived(header, *reader);
    }
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMessageReceived(header);
    }
}

// LocalNetworkClient

void LocalNetworkClient::Connect() {
    if (_connected) {
        return;
    }
    const Ref<LocalNetworkClient> self(this);
    // Registers even when the server is not running, so that its Start can find this client and
    // finish the connection.
    _clientId = _server->OnClientConnecting(self);
    if (!_server->Running()) {
        return;
    }
    // Set before the callbacks, so a delegate can already send from OnClientConnected. The
    // client's own delegates are told before the server's.
    _connected = true;
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientConnected();
    }
    _server->OnClientConnected(self);
}

void LocalNetworkClient::Disconnect() {
    if (!_connected) {
        return;
    }
    // The server drops its handle to this client below, so this one keeps the object alive to the
    // end of the call.
    const Ref<LocalNetworkClient> self(this);
    _clientId = 0;
    // Cleared first, so a callback that calls Disconnect again returns at once.
    _connected = false;
    _server->OnClientDisconnected(self);
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientDisconnected();
    }
}

void LocalNetworkClient::AddDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.push_back(dlg);
    dlg->OnClientRegistered(*this);
    if (_connected) {
        dlg->OnClientConnected();
    }
}

void LocalNetworkClient::RemoveDelegate(const Ref<INetworkClientDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

void LocalNetworkClient::Dispose() {
    // Comes before the clear, so the delegates still hear of the disconnect.
    Disconnect();
    _delegates.clear();
}

Ref<INetworkMessage> LocalNetworkClient::CreateMessage(const NetworkMessageData& data) {
    if (_connected) {
        return Make<LocalNetworkMessage>(data, Ref<LocalNetworkClient>(this), _server);
    }
    // Without a connection the message can still be written and sent, but Send delivers it to
    // nobody.
    return Make<LocalNetworkMessage>(data, Ref<LocalNetworkClient>(), Ref<ILocalNetworkServer>());
}

void LocalNetworkClient::OnLocalMessageReceived(ILocalNetworkMessage& msg) {
    if (!_connected) {
        return;
    }
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        // The receiver gets the header as it stood before Receive stored the length; the delegates
        // get it afterwards.
        const NetworkMessageData before = msg.Data();
        const Ref<IO::IReader> reader = msg.Receive();
        receiver->OnMessageReceived(before, *reader);
    }
    const NetworkMessageData after = msg.Data();
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMessageReceived(after);
    }
}

void LocalNetworkClient::OnServerStarted() {
    if (!_connected) {
        Connect();
    }
}

void LocalNetworkClient::OnServerStopped() {
    if (_connected) {
        Disconnect();
    }
}

void LocalNetworkClient::OnServerFailed(const Base::Error& err) {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnNetworkError(err);
    }
    Disconnect();
}

// LocalBridgeNetworkMessage

LocalBridgeNetworkMessage::LocalBridgeNetworkMessage(const NetworkMessageData& data, INetworkServer& netServer,
                                                     ILocalNetworkServer& localServer)
    : _data(data), _netMessage(netServer.CreateMessage(data)), _localMessage(localServer.CreateLocalMessage(data)) {
    // Each value written goes into both payloads. The two writers are fetched here because the
    // local message gives none after Send.
    _writer = Make<IO::WriterGroup>(std::vector<Ref<IO::IWriter>>{_netMessage->Writer(), _localMessage->Writer()});
}

void LocalBridgeNetworkMessage::Send() {
    _netMessage->Send();
    _localMessage->Send();
}

// LocalBridgeNetworkServer

void LocalBridgeNetworkServer::Start() {
    // Each half is checked by itself, so one that is already running is left alone. If the network
    // half throws, the local one is not started.
    if (!_netServer->Running()) {
        _netServer->Start();
    }
    if (!_localServer->Running()) {
        _localServer->Start();
    }
}

void LocalBridgeNetworkServer::Stop() {
    if (_netServer->Running()) {
        _netServer->Stop();
    }
    if (_localServer->Running()) {
        _localServer->Stop();
    }
}

void LocalBridgeNetworkServer::Fail(const Base::Error& err) {
    _netServer->Fail(err);
    _localServer->Fail(err);
}

// The same delegate joins both halves and hears the events of each.
void LocalBridgeNetworkServer::AddDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _netServer->AddDelegate(dlg);
    _localServer->AddDelegate(dlg);
}

void LocalBridgeNetworkServer::RemoveDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _netServer->RemoveDelegate(dlg);
    _localServer->RemoveDelegate(dlg);
}

void LocalBridgeNetworkServer::RegisterReceiver(const Ref<INetworkMessageReceiver>& receiver) {
    _netServer->RegisterReceiver(receiver);
    _localServer->RegisterReceiver(receiver);
}

void LocalBridgeNetworkServer::Dispose() {
    // Both halves are stopped before either is disposed.
    Stop();
    _netServer->Dispose();
    _localServer->Dispose();
}

Ref<INetworkMessage> LocalBridgeNetworkServer::CreateMessage(const NetworkMessageData& data) {
    return CreateLocalMessage(data);
}

Ref<ILocalNetworkMessage> LocalBridgeNetworkServer::CreateLocalMessage(const NetworkMessageData& data) {
    return Make<LocalBridgeNetworkMessage>(data, *_netServer, *_localServer);
}

std::uint8_t LocalBridgeNetworkServer::OnClientConnecting(const Ref<LocalNetworkClient>& client) {
    return _localServer->OnClientConnecting(client);
}

void LocalBridgeNetworkServer::OnClientConnected(const Ref<LocalNetworkClient>& client) {
    _localServer->OnClientConnected(client);
}

void LocalBridgeNetworkServer::OnClientDisconnected(const Ref<LocalNetworkClient>& client) {
    _localServer->OnClientDisconnected(client);
}

void LocalBridgeNetworkServer::OnLocalMessageReceived(const Ref<LocalNetworkClient>& origin,
                                                      ILocalNetworkMessage& msg) {
    _localServer->OnLocalMessageReceived(origin, msg);
}

// Factories

Ref<LocalNetworkServer> LocalNetworkServerFactory::DoCreate() {
    // One server is kept and handed out on every call, so that those who ask this factory meet on
    // the same object.
    if (!_server) {
        _server = Make<LocalNetworkServer>();
    }
    return _server;
}

Ref<LocalNetworkClient> LocalNetworkClientFactory::DoCreate() {
    return Make<LocalNetworkClient>(_serverFactory->CreateTyped());
}

Ref<LocalBridgeNetworkServer> LocalBridgeNetworkServerFactory::DoCreate() {
    Ref<INetworkServer> netServer = _orvexNetworkServerFactory->Create();
    Ref<ILocalNetworkServer> localServer = _localNetworkServerFactory->Create().As<ILocalNetworkServer>();
    // The cast gives null for a server that cannot take in-process clients, which the bridge needs
    // for its local half.
    if (!localServer) {
        throw Velder::InvalidCastException("The second server factory must create an in-process server.");
    }
    return Make<LocalBridgeNetworkServer>(std::move(netServer), std::move(localServer));
}

} // namespace Tessaro::Network
