/*
 * Delays the traffic of a wrapped client or server by holding messages in two queues, one per
 * direction, against a clock of its own. Incoming messages get a due time and go on to the
 * registered receiver at once or when Update finds them due. Outgoing messages created while
 * emission is blocked are written to memory and queued likewise; otherwise the wrapped sender
 * creates them directly. Connection events skip the queues. Connecting, disconnecting, starting
 * and stopping reset both queues and the clock.
 */
#include "framework/network/simulated/simulate_network.h"

#include "framework/core/random/random_utils.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/data/streams/memory_stream.h"

#include <algorithm>

namespace Tessaro::Network {

using Velder::Make;
using Velder::Ref;

// MemoryNetworkMessage

MemoryNetworkMessage::MemoryNetworkMessage(const NetworkMessageData& data, Ref<IMemoryNetworkMessageReceiver> receiver)
    : _receiver(std::move(receiver)),
      _data(data),
      _stream(Make<IO::MemoryStream>()),
      _writer(Make<IO::SystemBinaryWriter>(_stream)) {}

Ref<IO::IWriter> MemoryNetworkMessage::Writer() {
    return _writer;
}

void MemoryNetworkMessage::Send() {
    if (_receiver) {
        _receiver->OnMessageSent(_data, _stream->ToArray());
    }
}

// SimulateNetworkBase

SimulateNetworkBase::SimulateNetworkBase(Ref<INetworkMessageSender> sender, Ref<Utils::IUpdateScheduler> scheduler)
    : _sender(std::move(sender)), _scheduler(std::move(scheduler)) {
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Add(Ref<Utils::IDeltaUpdateable<>>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void SimulateNetworkBase::SetBlockReception(bool block) {
    _blockReception = block;
    UpdatePendingMessages();
}

void SimulateNetworkBase::SetBlockEmission(bool block) {
    _blockEmission = block;
    UpdatePendingMessages();
}

// A spread of zero or less skips the draw and returns the mean. The result can be negative, which
// is why the callers clamp it: a mean of 0.1 with a spread of 0.3 draws from -0.2 to 0.4, and
// everything below zero becomes no delay.
float SimulateNetworkBase::GetRandom(float mean, float vari) {
    return vari > 0 ? mean + Utils::RandomUtils::Range(-vari, vari) : mean;
}

float SimulateNetworkBase::RandomReceptionDelay() const {
    return std::max(GetRandom(ReceptionDelay, ReceptionDelayVariance), 0.f);
}

float SimulateNetworkBase::RandomEmissionDelay() const {
    return std::max(GetRandom(EmissionDelay, EmissionDelayVariance), 0.f);
}

Ref<INetworkMessage> SimulateNetworkBase::CreateSimulatedMessage(const NetworkMessageData& data) {
    // The path is fixed when the message is created, not when it is sent: one made while emission
    // was blocked goes through OnMessageSent even if the block has been lifted since.
    if (!_blockEmission && _sender) {
        return _sender->CreateMessage(data);
    }
    return Make<MemoryNetworkMessage>(data, Ref<IMemoryNetworkMessageReceiver>(this));
}

void SimulateNetworkBase::OnMessageSent(const NetworkMessageData& data, std::vector<std::uint8_t> body) {
    float due = _timestamp + RandomEmissionDelay();
    if (!data.Unreliable) {
        // A reliable message is not due before the previous reliable one: at clock 10 with that
        // one due at 10.4, a draw of 0.2 gives 10.2, which is raised to 10.4. Unreliable messages
        // neither wait for this mark nor move it.
        due = std::max(due, _lastReliableEmissionTimestamp);
        _lastReliableEmissionTimestamp = due;
    }
    if (!_blockEmission && due <= _timestamp) {
        if (_sender) {
            NetworkMessageSenderExtensions::SendMessage(*_sender, data, body);
        }
    } else {
        _sentMessages.push_back({due, data, std::move(body)});
    }
}

void SimulateNetworkBase::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    float due = _timestamp + RandomReceptionDelay();
    if (!data.Unreliable) {
        due = std::max(due, _lastReliableReceptionTimestamp);
        _lastReliableReceptionTimestamp = due;
    }
    if (!_blockReception && due <= _timestamp) {
        ReceiveMessage(data, reader);
    } else {
        // The reader is only lent for this call, so the body has to be copied out before the
        // message can wait.
        _receivedMessages.push_back({due, data, IO::IReaderExtensions::ReadCompleteByteArray(reader)});
    }
}

void SimulateNetworkBase::Update(float dt) {
    _timestamp += dt;
    UpdatePendingMessages();
}

void SimulateNetworkBase::UpdatePendingMessages() {
    // Delivery runs handlers that may drop the last outside reference to this object; the local
    // one keeps it alive until the loops end.
    const Ref<SimulateNetworkBase> self(this);
    if (!_blockEmission) {
        while (!_sentMessages.empty() && _sentMessages.front().Timestamp <= _timestamp) {
            SendNextMessage();
        }
    }
    if (!_blockReception) {
        while (!_receivedMessages.empty() && _receivedMessages.front().Timestamp <= _timestamp) {
            ReceiveNextMessage();
        }
    }
}

bool SimulateNetworkBase::SendNextMessage() {
    if (_sentMessages.empty()) {
        return false;
    }
    // Taken off the queue before sending, so that a nested call or a clear during the send does
    // not meet the same message again.
    const MessageInfo info = std::move(_sentMessages.front());
    _sentMessages.pop_front();
    if (_sender) {
        NetworkMessageSenderExtensions::SendMessage(*_sender, info.Data, info.Body);
    }
    return true;
}

bool SimulateNetworkBase::ReceiveNextMessage() {
    if (_receivedMessages.empty()) {
        return false;
    }
    MessageInfo info = std::move(_receivedMessages.front());
    _receivedMessages.pop_front();
    IO::SystemBinaryReader reader(std::move(info.Body));
    ReceiveMessage(info.Data, reader);
    return true;
}

void SimulateNetworkBase::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        receiver->OnMessageReceived(data, reader);
    }
}

void SimulateNetworkBase::ClearSimulationData() {
    _receivedMessages.clear();
    _sentMessages.clear();
    // Clock and marks go back together. If a mark stayed at 50 while the clock restarted at 0, the
    // next reliable message would be held for 50 seconds. Delays and block flags are kept.
    _timestamp = 0;
    _lastReliableEmissionTimestamp = 0;
    _lastReliableReceptionTimestamp = 0;
}

void SimulateNetworkBase::DisposeSimulation() {
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IDeltaUpdateable<>>(this));
    }
}

// SimulateNetworkClient

SimulateNetworkClient::SimulateNetworkClient(Ref<INetworkClient> client, Ref<Utils::IUpdateScheduler> scheduler)
    : SimulateNetworkBase(client, std::move(scheduler)), _client(std::move(client)) {
    _client->RegisterReceiver(Ref<INetworkMessageReceiver>(this));
    _client->AddDelegate(Ref<INetworkClientDelegate>(this));
}

SimulateNetworkClient::SimulateNetworkClient(const Ref<LocalNetworkServer>& server,
                                             Ref<Utils::IUpdateScheduler> scheduler)
    : SimulateNetworkClient(Make<LocalNetworkClient>(server), std::move(scheduler)) {}

void SimulateNetworkClient::Connect() {
    // Cleared before connecting, so leftovers of an earlier session are dropped while messages
    // arriving during Connect are kept.
    ClearSimulationData();
    _client->Connect();
}

void SimulateNetworkClient::Disconnect() {
    ClearSimulationData();
    _client->Disconnect();
}

void SimulateNetworkClient::AddDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.push_back(dlg);
    // The delegate is given this decorator, not the wrapped client, so messages it creates through
    // it pass through the simulation.
    dlg->OnClientRegistered(*this);
}

void SimulateNetworkClient::RemoveDelegate(const Ref<INetworkClientDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

void SimulateNetworkClient::OnClientConnected() {
    // Iterates over a copy because a delegate may add or remove delegates while being called; one
    // removed during the round is still notified in it.
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientConnected();
    }
}

void SimulateNetworkClient::OnClientDisconnected() {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientDisconnected();
    }
}

void SimulateNetworkClient::OnNetworkError(const Base::Error& err) {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnNetworkError(err);
    }
}

void SimulateNetworkClient::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    // The receiver reads the body first, then the delegates learn of the message. The wrapped
    // client's own delegate notice is ignored, so they hear of it at delivery and not twice.
    SimulateNetworkBase::ReceiveMessage(data, reader);
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMessageReceived(data);
    }
}

// SimulateNetworkServer

SimulateNetworkServer::SimulateNetworkServer(Ref<INetworkServer> server)
    : SimulateNetworkBase(server, nullptr), _server(std::move(server)) {
    _server->RegisterReceiver(Ref<INetworkMessageReceiver>(this));
    _server->AddDelegate(Ref<INetworkServerDelegate>(this));
}

void SimulateNetworkServer::Start() {
    ClearSimulationData();
    _server->Start();
}

void SimulateNetworkServer::Stop() {
    ClearSimulationData();
    _server->Stop();
}

void SimulateNetworkServer::RemoveDelegate(const Ref<INetworkServerDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

void SimulateNetworkServer::OnServerStarted() {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnServerStarted();
    }
}

void SimulateNetworkServer::OnServerStopped() {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnServerStopped();
    }
}

void SimulateNetworkServer::OnClientConnected(std::uint8_t clientId) {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientConnected(clientId);
    }
}

// Passed on at once, so messages already held from this client can still be delivered afterwards.
void SimulateNetworkServer::OnClientDisconnected(std::uint8_t clientId) {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientDisconnected(clientId);
    }
}

void SimulateNetworkServer::OnNetworkError(const Base::Error& err) {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnNetworkError(err);
    }
}

void SimulateNetworkServer::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    SimulateNetworkBase::ReceiveMessage(data, reader);
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMessageReceived(data);
    }
}

void SimulateNetworkServer::DisposeSimulation() {
    SimulateNetworkBase::DisposeSimulation();
    // Stopping comes before the delegates are let go, so they can still hear of the stop. The
    // wrapped server was given this object as receiver and delegate, and both are withdrawn so
    // that it does not keep the decorator alive.
    Stop();
    _server->RemoveDelegate(Ref<INetworkServerDelegate>(this));
    _server->RegisterReceiver(nullptr);
    _delegates.clear();
}

} // namespace Tessaro::Network
