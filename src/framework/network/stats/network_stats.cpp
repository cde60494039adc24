/*
 * Wraps a network client or server so that the bytes and latencies passing through it can be
 * counted while the wrapped transport does the work. Outgoing messages get a counting writer and
 * add their size when sent. Incoming ones reach the wrapper as the transport's receiver, are
 * counted, go on to the registered receiver and are then announced to the delegates. Connection
 * events come in through the delegate interface and are repeated to the wrapper's own delegates.
 * Latency is polled from the transport or, where it cannot measure, derived from time stamps that
 * the server sends at an interval.
 */
#include "framework/network/stats/network_stats.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/data/binary/reader.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Network {

namespace {

/// Code units of the UTF-16 form of a UTF-8 text: one per character, two for those beyond the basic plane.
int Utf16Units(std::string_view text) {
    int units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes have the form 10xxxxxx and add nothing; a lead byte from 0xF0 up
        // starts a four-byte sequence, which needs a surrogate pair. An "a", an "é" and U+1F600
        // take 1 + 2 + 4 bytes and give 1 + 1 + 2 = 4 units.
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

} // namespace

// NetworkStatsWriter

void NetworkStatsWriter::Write(std::string_view value) {
    _writer->Write(value);
    // Two bytes per unit and four for the length: "abc" adds 3 * 2 + 4 = 10, an empty text adds 4.
    _dataLength += Utf16Units(value) * 2 + 4;
}

void NetworkStatsWriter::Write(std::span<const std::uint8_t> buffer, int offset, int count) {
    _writer->Write(buffer, offset, count);
    // Counts no more than the buffer holds past the offset, plus four for a length: 10 bytes with
    // offset 4 and count 8 give min(6, 8) + 4 = 10.
    _dataLength += std::min(static_cast<int>(buffer.size()) - offset, count) + 4;
}

void NetworkStatsWriter::WriteShortFloat(float value) {
    _writer->WriteShortFloat(value);
    _dataLength += 2;
}

// NetworkStatsMessage

NetworkStatsMessage::NetworkStatsMessage(Ref<NetworkStatsBase> stats, Ref<INetworkMessage> realMsg)
    : _writer(Make<NetworkStatsWriter>(realMsg->Writer())), _stats(std::move(stats)), _realMsg(std::move(realMsg)) {}

void NetworkStatsMessage::Send() {
    _realMsg->Send();
    // The length is read only now because the payload is written after the message was created. A
    // real send that throws adds nothing.
    _stats->OnMessageSent(_writer->DataLength());
}

// NetworkStatsBase

void NetworkStatsBase::NetworkLatencyMessage::Deserialize(IO::IReader& reader) {
    _timestamp = reader.ReadInt32();
}

Ref<INetworkMessage> NetworkStatsBase::CreateStatsMessage(const NetworkMessageData& data) {
    // The message holds a reference to this object, so the counter is still there when the message
    // is sent late.
    return Make<NetworkStatsMessage>(Ref<NetworkStatsBase>(this), _sender->CreateMessage(data));
}

void NetworkStatsBase::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    // Goes through the virtual method, so that the server's override runs and tells its delegates
    // as well.
    ReceiveMessage(data, reader);
}

void NetworkStatsBase::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    // Added before the receiver runs, which therefore sees the new total, and added even when no
    // receiver is set.
    _downloadBandwidth += data.MessageLength;
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        receiver->OnMessageReceived(data, reader);
    }
}

void NetworkStatsBase::RestartStats() {
    _uploadBandwidth = 0;
    _downloadBandwidth = 0;
}

// NetworkStatsClient

NetworkStatsClient::NetworkStatsClient(Ref<INetworkClient> client, Ref<Utils::IUpdateScheduler> scheduler)
    : NetworkStatsBase(client), _client(std::move(client)), _scheduler(std::move(scheduler)) {
    // The wrapper takes both roles at the transport: receiver for the payloads, delegate for the
    // connection events. Dispose gives both up again.
    _client->RegisterReceiver(Ref<INetworkMessageReceiver>(this));
    _client->AddDelegate(Ref<INetworkClientDelegate>(this));
    if (_client->LatencySupported()) {
        Schedule();
    }
}

void NetworkStatsClient::Schedule() {
    // The scheduler is held weakly; once it is gone the call does nothing.
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                       static_cast<float>(PingInterval));
    }
}

int NetworkStatsClient::AverageLatency() const {
    if (_latencies.empty()) {
        return -1;
    }
    // Summed in a wider type because the total may exceed an int. The division drops the fraction:
    // 10, 20 and 25 give 55 / 3 = 18.
    long long sum = 0;
    for (const int latency : _latencies) {
        sum += latency;
    }
    return static_cast<int>(sum / static_cast<long long>(_latencies.size()));
}

void NetworkStatsClient::AddSample(int latency) {
    // After the last smaller sample, so a new one goes before its equals.
    const auto at = std::lower_bound(_latencies.begin(), _latencies.end(), latency);
    // Inserting in order lets LowestLatency and HighestLatency read the two ends: 20 added to 10
    // and 30 goes between them.
    _latencies.insert(at, latency);
}

void NetworkStatsClient::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    if (data.MessageType == LatencyMessageType) {
        NetworkLatencyMessage latency;
        latency.Deserialize(reader);
        // Stored before the message is passed on, so the receiver and the delegates already find
        // this sample in the figures.
        AddSample(GetDelay(latency.Timestamp()));
    }
    ReceiveMessage(data, reader);
}

void NetworkStatsClient::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    NetworkStatsBase::ReceiveMessage(data, reader);
    // Walks a copy, since a delegate may add or remove delegates from the callback, which would
    // invalidate iterators into the list itself. The same holds for the other notification loops
    // here.
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMessageReceived(data);
    }
}

void NetworkStatsClient::RestartStats() {
    NetworkStatsBase::RestartStats();
    _latencies = {};
}

void NetworkStatsClient::Connect() {
    // The figures cover one connection: they start afresh here and stay readable after Disconnect.
    RestartStats();
    if (_client->LatencySupported()) {
        Schedule();
    }
    _client->Connect();
}

void NetworkStatsClient::Disconnect() {
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler; scheduler && _client->LatencySupported()) {
        // Polling ends before the transport goes down, so that Update does not ask a closed
        // connection for its latency.
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    _client->Disconnect();
}

void NetworkStatsClient::AddDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.push_back(dlg);
    // The delegate is handed this wrapper and not the wrapped client, so messages it creates
    // through it are counted too.
    dlg->OnClientRegistered(*this);
}

void NetworkStatsClient::RemoveDelegate(const Ref<INetworkClientDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

void NetworkStatsClient::Dispose() {
    // Keeps this object alive to the end, as the calls below release references to it.
    const Ref<NetworkStatsClient> self(this);
    // Comes before the wrapper leaves the transport, so that its own delegates can still hear of
    // the disconnection.
    Disconnect();
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    _client->RemoveDelegate(Ref<INetworkClientDelegate>(this));
    _client->RegisterReceiver(nullptr);
    _client->Dispose();
    _latencies.clear();
    _delegates.clear();
}

void NetworkStatsClient::OnClientConnected() {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientConnected();
    }
}

void NetworkStatsClient::OnClientDisconnected() {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientDisconnected();
    }
}

void NetworkStatsClient::OnNetworkError(const Base::Error& err) {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnNetworkError(err);
    }
}

// NetworkStatsServer

NetworkStatsServer::NetworkStatsServer(Ref<INetworkServer> server, Ref<Utils::IUpdateScheduler> scheduler)
    : NetworkStatsBase(server), _server(std::move(server)), _scheduler(std::move(scheduler)) {
    _server->RegisterReceiver(Ref<INetworkMessageReceiver>(this));
    _server->AddDelegate(Ref<INetworkServerDelegate>(this));
}

void NetworkStatsServer::Start() {
    if (_server->Running()) {
        return;
    }
    // The opposite of the client's condition: stamps are needed only when the transport does not
    // measure latency itself.
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler; scheduler && !_server->LatencySupported()) {
        scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                       static_cast<float>(SendStatusMessageInterval));
    }
    _server->Start();
}

void NetworkStatsServer::Update() {
    const NetworkMessageData header{LatencyMessageType, false, NetworkMessageData::Ids(_clients), 0};
    // Sent through the wrapped server directly, so the stamps do not add to this object's upload
    // count.
    NetworkMessageSenderExtensions::SendMessage(*_server, header, NetworkLatencyMessage(_server->GetTimestamp()));
}

void NetworkStatsServer::Stop() {
    if (!_server->Running()) {
        return;
    }
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    _server->Stop();
}

void NetworkStatsServer::RemoveDelegate(const Ref<INetworkServerDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

void NetworkStatsServer::Dispose() {
    const Ref<NetworkStatsServer> self(this);
    // Comes while the wrapper is still a delegate, so the end can be passed on. It returns early
    // for a server that is not running, hence the separate removal from the scheduler below.
    Stop();
    _server->RemoveDelegate(Ref<INetworkServerDelegate>(this));
    _server->RegisterReceiver(nullptr);
    _server->Dispose();
    _delegates.clear();
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
}

void NetworkStatsServer::OnServerStarted() {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnServerStarted();
    }
}

void NetworkStatsServer::OnServerStopped() {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnServerStopped();
    }
}

void NetworkStatsServer::OnClientConnected(std::uint8_t clientId) {
    // This list supplies the recipients of the next latency message.
    _clients.push_back(clientId);
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientConnected(clientId);
    }
}

void NetworkStatsServer::OnClientDisconnected(std::uint8_t clientId) {
    RemoveFirst(_clients, clientId);
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientDisconnected(clientId);
    }
}

void NetworkStatsServer::OnNetworkError(const Base::Error& err) {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnNetworkError(err);
    }
}

void NetworkStatsServer::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    // The receiver handles the payload first; the delegates then get the header alone.
    NetworkStatsBase::ReceiveMessage(data, reader);
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMessageReceived(data);
    }
}

// Factories and installer

Ref<NetworkStatsClient> NetworkStatsClientFactory::DoCreate() {
    const auto client = Make<NetworkStatsClient>(_clientFactory->Create(), _updateScheduler);
    client->PingInterval = _settings.PingInterval;
    return client;
}

Ref<NetworkStatsServer> NetworkStatsServerFactory::DoCreate() {
    return Make<NetworkStatsServer>(_serverFactory->Create(), _updateScheduler);
}

void NetworkStatsInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("Rebind", &SettingsData::Rebind);
    type.Field("PingInterval", &SettingsData::PingInterval);
}

void NetworkStatsInstaller::Describe(TypeBuilder<NetworkStatsInstaller>& type) {
    type.Field("Settings", &NetworkStatsInstaller::Settings);
}
VELDER_REGISTER(NetworkStatsInstaller);

void NetworkStatsInstaller::InstallBindings(IBindingContainer& container) {
    // Without Rebind the factories stay as they were bound and no statistics are kept.
    if (!Settings.Rebind) {
        return;
    }
    // The new factory is built around the one bound so far. The scheduler is resolved when the
    // lambda runs, not at installation.
    container.Decorate<INetworkServerFactory>().WithMethod<NetworkStatsServerFactory>(
        [](IResolutionContainer& resolver, const Ref<INetworkServerFactory>& factory) {
            return Make<NetworkStatsServerFactory>(factory, resolver.Resolve<Utils::IUpdateScheduler>());
        });
    // The settings are captured by value, so the lambda does not need the installer to exist when
    // it runs.
    container.Decorate<INetworkClientFactory>().WithMethod<NetworkStatsClientFactory>(
        [settings = Settings](IResolutionContainer& resolver, const Ref<INetworkClientFactory>& factory) {
            return Make<NetworkStatsClientFactory>(factory, settings, resolver.Resolve<Utils::IUpdateScheduler>());
        });
}

} // namespace Tessaro::Network
