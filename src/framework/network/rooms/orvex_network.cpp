/*
 * Runs the client and server sides of a transport over a room service. A shared base moves
 * `_state` from Connecting through lobby and room to Connected and back, driven by the service's
 * callbacks; those that advance the connection check the state first, so that late ones are
 * ignored. Messages travel as LZ4-encoded room events and, once the sender is checked and the
 * content decoded, go to the delegates and then to the receiver. Two sides paired in one process
 * queue messages for each other instead, and `Update` delivers them. Failed connections may be
 * retried by a coroutine before an error is reported.
 */
#include "framework/network/rooms/orvex_network.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/backend/http/http_encoding.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/text/string_utils.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"

#include <algorithm>

namespace Tessaro::Network {

using Velder::Make;
using Velder::Ref;

namespace {

// Ids on the wire are one byte, so only the low eight bits of the actor number are kept; 0 stands
// for no player.
std::uint8_t GetClientId(const std::optional<Host::OrvexPlayer>& player) {
    return player ? static_cast<std::uint8_t>(player->ActorNumber) : 0;
}

/// The first player of the room with this actor number.
std::optional<Host::OrvexPlayer> GetPlayer(const Host::OrvexClient& client, std::int32_t id) {
    // Without a current room no player is found, whatever the number.
    if (const auto& room = client.CurrentRoom()) {
        for (const Host::OrvexPlayer& player : room->Players) {
            if (player.ActorNumber == id) {
                return player;
            }
        }
    }
    return std::nullopt;
}

/// Damaged content costs only its own event.
std::optional<std::vector<std::uint8_t>> Decode(std::span<const std::uint8_t> content) {
    try {
        return HttpEncoding::Decode(content, HttpEncoding::LZ4);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// OrvexNetworkMessage

OrvexNetworkMessage::OrvexNetworkMessage(const NetworkMessageData& data, const Ref<OrvexNetworkBase>& sender)
    : _data(data), _sender(sender) {
    // The type is sent as the event code, and `OnEventReceived` gives some codes a meaning of
    // their own, so types from `Lowest` up are refused before anything is written.
    if (data.MessageType >= OrvexMsgType::Lowest) {
        throw Velder::ArgumentException("Message type is too big.");
    }
    _stream = Make<IO::MemoryStream>();
    // The writer fills `_stream`, and `Send` later reads the payload from that same stream.
    _writer = Make<IO::SystemBinaryWriter>(_stream);
}

Ref<IO::IWriter> OrvexNetworkMessage::Writer() {
    return _writer;
}

void OrvexNetworkMessage::Send() {
    // If the sender no longer exists, the message is dropped without an error.
    if (const Ref<OrvexNetworkBase> sender = _sender) {
        sender->SendNetworkMessage(_data, _stream->GetBuffer());
    }
}

// OrvexNetworkBase

void OrvexNetworkBase::UseServiceClient(const Ref<Host::OrvexClient>& client) {
    // Set it before connecting: the callback target and the event listener are registered with
    // whichever client is held at that moment, and they are removed from the one held later.
    _client = client;
}

Host::OrvexClient& OrvexNetworkBase::ServiceClient() {
    // The shared instance is taken on first need only, so a client given through
    // `UseServiceClient` beforehand wins.
    if (!_client) {
        _client = Host::OrvexClient::Instance();
    }
    return *_client;
}

void OrvexNetworkBase::AddOrvexDelegate(const Ref<IOrvexNetworkDelegate>& dlg) {
    // Unlike the transport's own delegates, one added twice is kept and called once.
    if (std::ranges::find(_orvexDelegates, dlg) == _orvexDelegates.end()) {
        _orvexDelegates.push_back(dlg);
    }
}

void OrvexNetworkBase::RemoveOrvexDelegate(const Ref<IOrvexNetworkDelegate>& dlg) {
    RemoveFirst(_orvexDelegates, dlg);
}

void OrvexNetworkBase::NotifyOrvexDelegates(const std::function<void(IOrvexNetworkDelegate&)>& call) {
    // Walks a copy, so a delegate may add or remove delegates during its call.
    for (const auto& dlg : std::vector(_orvexDelegates)) {
        call(*dlg);
    }
}

void OrvexNetworkBase::Dispose() {
    ServiceClient().RemoveCallbackTarget(Velder::Weak<Host::IOrvexCallbacks>(this));
    // Retries stop before the disconnect; otherwise the coroutine could connect again afterwards.
    StopReconnection();
    DoDisconnect();
    Unsubscribe();
    Velder::Destroy(Ref<Velder::SceneObject>(this));
}

void OrvexNetworkBase::OnDestroy() {
    Unsubscribe();
    // Looks at `_client` directly, since `ServiceClient()` would fetch the shared instance just to
    // take leave of it.
    if (_client) {
        _client->RemoveCallbackTarget(Velder::Weak<Host::IOrvexCallbacks>(this));
    }
}

void OrvexNetworkBase::Update() {
    // Runs on each update, also before the first connect, when `_client` may still be null; it
    // does not create one.
    if (Config && _client) {
        Config->CustomConfig.SendOutgoingCommands(*_client);
    }
    HearHandedOver();
}

void OrvexNetworkBase::HandOver(const NetworkMessageData& header, std::span<const std::uint8_t> data) {
    // The payload is copied because the span points into the sender's message, which may be gone
    // by the time `Update` delivers it. Queueing also means that the receiver never runs inside
    // the sender's `Send`.
    _handedOver.push_back({header, std::vector<std::uint8_t>(data.begin(), data.end())});
}

void OrvexNetworkBase::HearHandedOver() {
    // Keeps this object alive should a delegate let go of it while a message is being delivered.
    const Ref<OrvexNetworkBase> self(this);
    // The queue is emptied before the first delivery. A reply that is handed over meanwhile lands
    // in the new queue and waits for the next update, so two partners answering each other cannot
    // loop here.
    for (const HandedOver& message : std::exchange(_handedOver, {})) {
        // A side that has left the room hears nothing more, as it would hear no more room events.
        if (_state != ConnState::Connected) {
            return;
        }
        IO::SystemBinaryReader reader(message.payload);
        OnMessageReceived(message.header, reader);
    }
}

// Starts one attempt and returns; the rest follows in the callbacks, from master server to lobby
// to room. The retry coroutine calls it again for each attempt.
void OrvexNetworkBase::DoConnect() {
    Host::OrvexClient& client = ServiceClient();
    client.EnsureServiced();
    client.AddCallbackTarget(Velder::Weak<Host::IOrvexCallbacks>(this));
    // A service client that is already connected is left alone, and `_state` stays as it was.
    if (client.IsConnected()) {
        return;
    }
    // Set before the attempt, because the callbacks that follow, and the failure handler at the
    // end of this method, do nothing in any other state.
    _state = ConnState::Connecting;
    client.TransportProtocol = Config->Protocol;
    Config->CustomConfig.SetConfigBeforeConnection(client);
    bool started = false;
    // A direct connection needs both the server and the app id. With the server alone, the other
    // branch runs and `ForceServer` is not used.
    if (!Config->ForceServer.empty() && !Config->ForceAppId.empty()) {
        std::string host;
        int port = 0;
        Utils::StringUtils::ParseServer(Config->ForceServer, host, port);
        // Either half of the address may be left out: a missing host or a port of 0 is filled from
        // the service's own settings.
        if (host.empty()) {
            host = client.AppSettings.ServerAddress;
        }
        if (port == 0) {
            port = client.AppSettings.ServerPort;
        }
        started = client.ConnectToMaster(host, port, Config->ForceAppId, Config->GameVersion);
    } else {
        if (!Config->ForceAppId.empty()) {
            // This changes the service client's settings, from which both connect calls below are
            // expected to take the app id.
            client.AppSettings.AppId = Config->ForceAppId;
        }
        started = Config->ForceRegion == Host::OrvexRegion::none
                      ? client.ConnectUsingSettings(Config->GameVersion)
                      : client.ConnectToRegion(Config->ForceRegion, Config->GameVersion);
    }
    if (!started) {
        // Not even the attempt could be made: it counts as a failed attempt, retried like any other.
        OnFailedToConnectToOrvex(Host::OrvexDisconnectCause::ExceptionOnConnect);
    }
}

void OrvexNetworkBase::DoDisconnect() {
    Host::OrvexClient& client = ServiceClient();
    // Only the request is made here. The end is announced when the service calls
    // `OnDisconnectedFromOrvex`, which passes it on because the state is Disconnecting and not yet
    // Disconnected.
    if (client.IsConnected()) {
        _state = ConnState::Disconnecting;
        client.Disconnect();
    } else if (_state == ConnState::Connected) {
        // Paired in this process without the service: nothing will report the end.
        OnDisconnected();
    }
}

Ref<INetworkMessage> OrvexNetworkBase::CreateMessage(const NetworkMessageData& info) {
    return Make<OrvexNetworkMessage>(info, Ref<OrvexNetworkBase>(this));
}

// Finds out which player is the server: the server writes its actor number into the room's
// properties in `SetServerPlayer`. The result is 0 without a room, before a server has registered,
// or when the property is not a 32-bit integer, so callers must treat 0 as "no server".
std::int32_t OrvexNetworkBase::ServerActor() {
    const auto& room = ServiceClient().CurrentRoom();
    if (!room) {
        return 0;
    }
    const auto it = room->Properties.find(OrvexNetworkServer::ServerIdRoomProperty);
    if (it == room->Properties.end()) {
        return 0;
    }
    const auto* id = std::get_if<std::int32_t>(&it->second);
    return id ? *id : 0;
}

void OrvexNetworkBase::OnConnectedToMaster() {
    // With `AutoJoinLobby` set, the join is left to the service; asking here as well would be a
    // second request.
    if (_state == ConnState::Connecting && !ServiceClient().AppSettings.AutoJoinLobby) {
        ServiceClient().JoinLobby();
    }
}

void OrvexNetworkBase::OnJoinedLobby() {
    if (_state != ConnState::Connecting) {
        return;
    }
    // Without a name any open room will do. If none can be joined, `OnOrvexRandomJoinFailed` goes
    // on to `JoinOrCreateRoom`.
    if (Config->RoomName.empty()) {
        ServiceClient().JoinRandomRoom();
    } else {
        JoinOrCreateRoom();
    }
}

void OrvexNetworkBase::OnOrvexRandomJoinFailed(const std::vector<std::string>& /*codeAndMsg*/) {
    if (_state == ConnState::Connecting) {
        JoinOrCreateRoom();
    }
}

void OrvexNetworkBase::JoinOrCreateRoom() {
    Host::OrvexClient& client = ServiceClient();
    // Without configured options none are passed on, which leaves the choice to the service.
    const std::optional<Host::OrvexRoomOptions> options =
        Config->RoomOptions ? std::optional(Config->RoomOptions->ToOrvex()) : std::nullopt;
    // Three cases: creation not allowed, so only join; allowed without a name, so create an
    // unnamed room; allowed with a name, so join that room or create it if it is missing.
    if (!Config->CreateRoom) {
        client.JoinRoom(Config->RoomName);
    } else if (Config->RoomName.empty()) {
        client.CreateRoom({}, options);
    } else {
        client.JoinOrCreateRoom(Config->RoomName, options);
    }
}

void OrvexNetworkBase::OnCreatedRoom() {
    NotifyOrvexDelegates([](IOrvexNetworkDelegate& dlg) { dlg.OnCreatedRoom(); });
}

// Completes an attempt, whether through the service or, for two paired sides, called directly from
// their `DoConnect`.
void OrvexNetworkBase::OnJoinedRoom() {
    if (_state != ConnState::Connecting) {
        return;
    }
    const Ref<OrvexNetworkBase> self(this);
    // The state changes before anyone is told, so that delegates can already send, fail or
    // disconnect from their callbacks.
    _state = ConnState::Connected;
    Subscribe();
    Config->CustomConfig.SetConfigOnJoinedRoom(ServiceClient());
    // After a lost running connection the delegates were never told of a disconnect, so they get
    // no second connect either; only the room-service delegates hear of the recovery. A retry of a
    // first attempt that failed counts as an ordinary connect.
    if (_reconnecting && _reconnectionOrigin == ReconnectionOrigin::FromFailedRunningConnection) {
        NotifyOrvexDelegates([](IOrvexNetworkDelegate& dlg) { dlg.OnAutoReconnected(); });
    } else {
        OnConnected();
    }
    // Must come last, since it clears `_reconnecting`, which the choice above reads.
    StopReconnection();
}

void OrvexNetworkBase::OnLeftRoom() {
    if (_state == ConnState::Connected) {
        // The state stays Connected, so the disconnect that follows is still announced by
        // `OnDisconnectedFromOrvex`.
        ServiceClient().Disconnect();
    }
}

void OrvexNetworkBase::OnDisconnectedFromOrvex() {
    Unsubscribe();
    // Silent in two cases: the end was already announced, or a retry is running and may yet
    // restore the connection. The event listener goes in both cases; `OnJoinedRoom` adds a new
    // one.
    if (_state != ConnState::Disconnected && !_reconnecting) {
        OnDisconnected();
    }
}

void OrvexNetworkBase::OnOrvexCustomRoomPropertiesChanged(const Host::OrvexProperties& changed) {
    NotifyOrvexDelegates([&changed](IOrvexNetworkDelegate& dlg) { dlg.OnOrvexCustomRoomPropertiesChanged(changed); });
}

void OrvexNetworkBase::OnDisconnected() {
    // The state is set first, so a later report from the service finds Disconnected and does not
    // announce the end twice.
    _state = ConnState::Disconnected;
    Config->CustomConfig.RestoreOrvexConfig(ServiceClient());
}

void OrvexNetworkBase::Subscribe() {
    // 0 means no subscription. A second listener would deliver every event twice.
    if (_eventSubscription != 0) {
        return;
    }
    // The listener holds a weak reference, so the service client neither keeps this object alive
    // nor calls into it after its end.
    const Velder::Weak<OrvexNetworkBase> weak(this);
    _eventSubscription = ServiceClient().AddEventListener(
        [weak](std::uint8_t code, std::span<const std::uint8_t> content, std::int32_t sender) {
            if (const Ref<OrvexNetworkBase> self = weak) {
                self->OnEventReceived(code, content, sender);
            }
        });
}

void OrvexNetworkBase::Unsubscribe() {
    if (_eventSubscription != 0 && _client) {
        _client->RemoveEventListener(_eventSubscription);
    }
    // Cleared even without a client, so calling this repeatedly does no harm.
    _eventSubscription = 0;
}

void OrvexNetworkBase::OnEventReceived(std::uint8_t code, std::span<const std::uint8_t> content, std::int32_t sender) {
    // The error callback or the disconnect below may drop the last other reference.
    const Ref<OrvexNetworkBase> self(this);
    if (code == OrvexMsgType::Fail || code == Host::ServiceErrorEventCode) {
        // A failure report ends the connection, so only the one entitled to it is heard: the room's server player
        // for the transport's own report, the service for its report.
        const std::int32_t entitled = code == OrvexMsgType::Fail ? ServerActor() : Host::ServiceActor;
        // `ServerActor` gives 0 when the room has no server, so the extra test keeps a sender of 0
        // from passing as one.
        if (sender != entitled || (code == OrvexMsgType::Fail && entitled == 0)) {
            return;
        }
        // The content is read as plain text, not LZ4, matching what `Fail` sends. Delegates hear
        // the reason before the connection ends.
        OnNetworkError(Base::Error::FromString(std::string(content.begin(), content.end())));
        DoDisconnect();
        StopReconnection();
        return;
    }
    ProcessOnEventReceived(code, content, sender);
}

void OrvexNetworkBase::StartReconnection(ReconnectionOrigin origin, Host::OrvexDisconnectCause cause) {
    if (_reconnection) {
        // A retry still under way is replaced, so two coroutines never connect side by side, and
        // the count starts again at 0.
        _reconnection.Stop();
    }
    _reconnecting = true;
    _reconnectAttempts = 0;
    _reconnectionOrigin = origin;
    _reconnection = StartRoutine(ReconnectCoroutine(cause));
}

// Ends the retries and forgets their count. Code that reads `_reconnecting` or
// `_reconnectAttempts` has to do so before calling this.
void OrvexNetworkBase::StopReconnection() {
    if (_reconnection) {
        _reconnection.Stop();
        _reconnection = nullptr;
    }
    _reconnectAttempts = 0;
    _reconnecting = false;
}

Velder::Routine OrvexNetworkBase::ReconnectCoroutine(Host::OrvexDisconnectCause cause) {
    while (_reconnectAttempts < Config->TroubleshootingConfig.MaxReconnectAttempts) {
        // The wait comes before each attempt, the first included. With 3 attempts and an interval
        // of 5, they start about 5, 10 and 15 seconds after the failure, unless `StopReconnection`
        // ends the loop earlier.
        co_yield Velder::WaitRealSeconds{Config->TroubleshootingConfig.ReconnectInterval};
        ++_reconnectAttempts;
        const int attempt = _reconnectAttempts;
        NotifyOrvexDelegates([attempt, cause](IOrvexNetworkDelegate& dlg) { dlg.OnTryReconnect(attempt, cause); });
        // The outcome arrives elsewhere: `OnJoinedRoom` ends the retries on success, and
        // `OnFailedToConnectToOrvex` gives up once the limit is reached.
        DoConnect();
    }
}

void OrvexNetworkBase::Report(ErrorType type, const std::string& message) {
    OnNetworkError(Base::Error(type, message));
}

// Decides what a failed attempt leads to: giving up, starting the retries, or, if they already
// run, nothing, since the coroutine makes the next attempt by itself.
void OrvexNetworkBase::OnFailedToConnectToOrvex(Host::OrvexDisconnectCause cause) {
    if (_state != ConnState::Connecting) {
        return;
    }
    const Ref<OrvexNetworkBase> self(this);
    // With a limit of 2, the first failure finds 0 attempts and starts the retries, the failure of
    // attempt 1 waits for the next, and that of attempt 2 is final. A limit of 0 makes the first
    // failure final.
    if (!IsRecoverableDisconnectCause(cause) ||
        _reconnectAttempts >= Config->TroubleshootingConfig.MaxReconnectAttempts) {
        // Read before `StopReconnection` resets it: running out of retries after a running
        // connection broke is reported as a lost connection, not as one never made.
        const bool lost = _reconnecting && _reconnectionOrigin == ReconnectionOrigin::FromFailedRunningConnection;
        NotifyOrvexDelegates([cause](IOrvexNetworkDelegate& dlg) { dlg.OnConnectingError(cause); });
        Report(lost ? ConnectionLostError : ConnectionError, "Failed to connect: " + std::string(CauseName(cause)));
        StopReconnection();
    } else if (!_reconnecting) {
        StartReconnection(ReconnectionOrigin::FromFailedConnectAttempt, cause);
    }
}

void OrvexNetworkBase::OnConnectionFail(Host::OrvexDisconnectCause cause) {
    if (_state != ConnState::Connected) {
        return;
    }
    const Ref<OrvexNetworkBase> self(this);
    // Without mid-game retries, or for a cause that retrying cannot cure, the loss is final: first
    // the error, then the disconnect.
    if (!Config->TroubleshootingConfig.ReconnectMidGameEnabled || !IsRecoverableDisconnectCause(cause)) {
        NotifyOrvexDelegates([cause](IOrvexNetworkDelegate& dlg) { dlg.OnConnectingError(cause); });
        Report(ConnectionLostError, "Failed to connect: " + std::string(CauseName(cause)));
        OnDisconnected();
        StopReconnection();
    } else if (!_reconnecting) {
        // The state stays Connected and `OnDisconnected` is not called, so delegates see no
        // interruption unless the retries fail too.
        StartReconnection(ReconnectionOrigin::FromFailedRunningConnection, cause);
    }
}

void OrvexNetworkBase::OnOrvexJoinRoomFailed(const std::vector<std::string>& codeAndMsg) {
    if (_state != ConnState::Connecting) {
        return;
    }
    // A room that cannot be joined is not retried: the error is reported and the retries end.
    Report(JoinRoomError, "Failed to join: " + Utils::StringUtils::Join(codeAndMsg, " "));
    StopReconnection();
}

void OrvexNetworkBase::OnOrvexCreateRoomFailed(const std::vector<std::string>& codeAndMsg) {
    if (_state != ConnState::Connecting) {
        return;
    }
    const Ref<OrvexNetworkBase> self(this);
    Report(CreateRoomError, "Failed to create room: " + Utils::StringUtils::Join(codeAndMsg, " "));
    DoDisconnect();
    // Needed as well as `DoDisconnect`, which announces nothing by itself when the service is not
    // connected and the state is still Connecting.
    OnDisconnected();
    StopReconnection();
}

void OrvexNetworkBase::OnCustomAuthenticationFailed(const std::string& debugMessage) {
    // Also while connecting, which is where a refused login is first heard of.
    if (_state != ConnState::Connecting && _state != ConnState::Connected) {
        return;
    }
    const Ref<OrvexNetworkBase> self(this);
    Report(CustomAuthError, "Custom Authentication failed: " + debugMessage);
    OnDisconnected();
    StopReconnection();
}

// OrvexNetworkClient

std::uint8_t OrvexNetworkClient::ClientId() const {
    // Asks for the client without creating one, so a query before the first connect gives 0.
    return ServiceClientIfAny() ? GetClientId(ServiceClientIfAny()->LocalPlayer()) : 0;
}

void OrvexNetworkClient::AddDelegate(const Ref<INetworkClientDelegate>& dlg) {
    // Added before it is told, so the delegate may already remove itself in `OnClientRegistered`.
    // One added twice is also called twice.
    _delegates.push_back(dlg);
    dlg->OnClientRegistered(*this);
}

void OrvexNetworkClient::RemoveDelegate(const Ref<INetworkClientDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

int OrvexNetworkClient::GetDelay(int networkTimestamp) const {
    // Subtracting as unsigned keeps the result right when the clock wraps: a stamp of 2147483600
    // and a current time of -2147483600 lie 96 milliseconds apart, where a signed subtraction
    // would overflow.
    return ServiceClientIfAny() ? static_cast<int>(static_cast<std::uint32_t>(ServiceClientIfAny()->ServerTimestamp()) -
                                                   static_cast<std::uint32_t>(networkTimestamp))
                                : 0;
}

int OrvexNetworkClient::Latency() const {
    return ServiceClientIfAny() ? ServiceClientIfAny()->RoundTripTime() : -1;
}

std::string OrvexNetworkClient::Region() const {
    return ServiceClientIfAny() ? ServiceClientIfAny()->CloudRegion() : std::string{};
}

std::uint64_t OrvexNetworkClient::TotalDownloadedBytes() const {
    return ServiceClientIfAny() ? ServiceClientIfAny()->IncomingBytes() : 0;
}

std::uint64_t OrvexNetworkClient::TotalUploadedBytes() const {
    return ServiceClientIfAny() ? ServiceClientIfAny()->OutgoingBytes() : 0;
}

bool OrvexNetworkClient::HasLocalOrvexServer() const {
    const Ref<OrvexNetworkServer> server = LocalOrvexServer;
    // A destroyed server can still be referenced for a while, so the reference alone does not
    // prove a partner.
    return server && !server->IsDestroyed();
}

void OrvexNetworkClient::DoConnect() {
    if (!HasLocalOrvexServer()) {
        OrvexNetworkBase::DoConnect();
        return;
    }
    const Ref<OrvexNetworkServer> server = LocalOrvexServer;
    // `OnJoinedRoom` acts only while Connecting, so the paired case sets that state itself and
    // then takes the same path as a joined room.
    SetState(ConnState::Connecting);
    OnJoinedRoom();
    // The server is told after this side is connected, so it can answer the arrival at once.
    // Without a local player, the id is 0.
    server->OnOrvexPlayerConnected(ServiceClient().LocalPlayer().value_or(Host::OrvexPlayer{0, true}));
}

bool OrvexNetworkClient::IsRecoverableDisconnectCause(Host::OrvexDisconnectCause cause) const {
    using Cause = Host::OrvexDisconnectCause;
    // These refusals would be repeated by every further attempt, so they are reported at once; all
    // other causes are worth a retry.
    return cause != Cause::SecurityExceptionOnConnect && cause != Cause::InvalidAuthentication &&
           cause != Cause::InvalidRegion;
}

void OrvexNetworkClient::OnNetworkError(const Base::Error& err) {
    // This and the other notifications walk a copy of the list, as delegates may remove themselves
    // when called.
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnNetworkError(err);
    }
}

void OrvexNetworkClient::OnConnected() {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientConnected();
    }
}

void OrvexNetworkClient::OnDisconnected() {
    // The base goes first, so delegates find the state at Disconnected and the service's
    // configuration restored; one that connects again from its callback is not overwritten
    // afterwards.
    OrvexNetworkBase::OnDisconnected();
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientDisconnected();
    }
}

void OrvexNetworkClient::SendNetworkMessage(const NetworkMessageData& info, std::span<const std::uint8_t> data) {
    if (HasLocalOrvexServer()) {
        // Paired in this process, the two sides share no room that could carry the event: the server is handed it,
        // from the player whose arrival it was told of.
        const Ref<OrvexNetworkServer> server = LocalOrvexServer;
        NetworkMessageData header;
        header.MessageType = info.MessageType;
        // The server expects the sender in `ClientIds`, just as it fills it for room events. The
        // payload goes over unencoded, since `HandOver` skips `Decode`.
        header.ClientIds = NetworkMessageData::Ids({ClientId()});
        server->HandOver(header, data);
        return;
    }
    Host::OrvexClient& client = ServiceClient();
    const std::vector<std::uint8_t> content = HttpEncoding::Encode(data, HttpEncoding::LZ4);
    // The ids in the header are ignored: a client's message has only the server as its target.
    const std::int32_t target = ServerActor();
    // Reliable whenever the sender did not allow loss, whatever the service's protocol.
    client.RaiseEvent(info.MessageType, content, {Host::OrvexReceiverGroup::Targets, {target}}, !info.Unreliable);
    Config->CustomConfig.RegisterOnGoingCommand();
}

void OrvexNetworkClient::ProcessOnEventReceived(std::uint8_t code, std::span<const std::uint8_t> content,
                                                std::int32_t sender) {
    // A client hears only its server: paired in this process, the server hands it everything directly.
    if (HasLocalOrvexServer() || sender != ServerActor() || sender == 0) {
        return;
    }
    const std::optional<std::vector<std::uint8_t>> decoded = Decode(content);
    if (!decoded) {
        return;
    }
    NetworkMessageData header;
    header.MessageType = code;
    // Id 0 marks the server as the sender; the paired server sends the same id through `HandOver`.
    header.ClientIds = NetworkMessageData::Ids({0});
    IO::SystemBinaryReader reader(*decoded);
    OnMessageReceived(header, reader);
}

void OrvexNetworkClient::OnMessageReceived(const NetworkMessageData& header, IO::IReader& reader) {
    const Ref<OrvexNetworkClient> self(this);
    // Delegates see the header before the receiver reads the payload. The receiver is looked up
    // only after them, so one that a delegate has just registered or removed already counts for
    // this message.
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMessageReceived(header);
    }
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        receiver->OnMessageReceived(header, reader);
    }
}

// OrvexNetworkServer

std::string OrvexNetworkServer::Id() const {
    // The server is identified by its room's name; the id is empty until a room has been joined.
    return ServiceClientIfAny() && ServiceClientIfAny()->CurrentRoom() ? ServiceClientIfAny()->CurrentRoom()->Name
                                                                       : std::string{};
}

std::uint8_t OrvexNetworkServer::ClientId() const {
    return ServiceClientIfAny() ? GetClientId(ServiceClientIfAny()->LocalPlayer()) : 0;
}

std::int32_t OrvexNetworkServer::OrvexPlayerId() {
    return ServerActor();
}

int OrvexNetworkServer::GetTimestamp() const {
    return ServiceClientIfAny() ? ServiceClientIfAny()->ServerTimestamp() : 0;
}

bool OrvexNetworkServer::HasLocalOrvexClient() const {
    const Ref<OrvexNetworkClient> client = LocalOrvexClient;
    return client && !client->IsDestroyed();
}

void OrvexNetworkServer::AddDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _delegates.push_back(dlg);
}

void OrvexNetworkServer::RemoveDelegate(const Ref<INetworkServerDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

void OrvexNetworkServer::DoConnect() {
    if (!HasLocalOrvexClient()) {
        OrvexNetworkBase::DoConnect();
        return;
    }
    SetState(ConnState::Connecting);
    OnJoinedRoom();
    // A paired client shares the service client, so its player is the local one. `OnConnected`
    // skips local players, which is why it is announced here.
    OnOrvexPlayerConnected(ServiceClient().LocalPlayer().value_or(Host::OrvexPlayer{0, true}));
}

// Claims the server role for this room. False means the room already names a server, and the
// caller has to leave.
bool OrvexNetworkServer::SetServerPlayer() {
    Host::OrvexClient& client = ServiceClient();
    const auto& room = client.CurrentRoom();
    if (!room) {
        // Without a room, as when both sides are paired in one process, there is nobody to compete
        // with.
        return true;
    }
    if (room->Properties.contains(ServerIdRoomProperty)) {
        return false;
    }
    // This is the number that clients read through `ServerActor`; they ignore messages from any
    // other sender.
    client.SetRoomProperties({{ServerIdRoomProperty, client.LocalPlayer().value_or(Host::OrvexPlayer{}).ActorNumber}});
    return true;
}

void OrvexNetworkServer::OnConnected() {
    const Ref<OrvexNetworkServer> self(this);
    if (!SetServerPlayer()) {
        OnNetworkError(Base::Error(0, "There is already a server in the room."));
        // The error goes out before the disconnect, and `OnServerStarted` is never called for a
        // rejected server.
        DoDisconnect();
        return;
    }
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnServerStarted();
    }
    const auto& room = ServiceClient().CurrentRoom();
    // Copied, because a delegate called in the loop may cause the room to change. Players who were
    // in the room before the server are announced here, after `OnServerStarted`, so delegates
    // always see the start first.
    const std::vector<Host::OrvexPlayer> players = room ? room->Players : std::vector<Host::OrvexPlayer>{};
    for (const Host::OrvexPlayer& player : players) {
        // The local player is the server's own.
        if (!player.IsLocal) {
            OnOrvexPlayerConnected(player);
        }
    }
}

void OrvexNetworkServer::OnOrvexPlayerConnected(const Host::OrvexPlayer& player) {
    // Arrivals before the server runs are dropped; `OnConnected` later announces the other players
    // found in the room.
    if (!Running()) {
        return;
    }
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientConnected(GetClientId(player));
    }
}

void OrvexNetworkServer::OnOrvexPlayerDisconnected(const Host::OrvexPlayer& player) {
    if (!Running()) {
        return;
    }
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnClientDisconnected(GetClientId(player));
    }
}

void OrvexNetworkServer::OnDisconnected() {
    OrvexNetworkBase::OnDisconnected();
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnServerStopped();
    }
}

void OrvexNetworkServer::OnNetworkError(const Base::Error& err) {
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnNetworkError(err);
    }
}

// Tells the clients why the server gives up. It does not disconnect by itself; without a
// connection it does nothing.
void OrvexNetworkServer::Fail(const Base::Error& err) {
    if (State() != ConnState::Connected) {
        return;
    }
    const std::string text = err.ToString();
    // Sent as plain text, since `OnEventReceived` handles this code before any decoding, and
    // always reliable, since the receivers end their connection on it.
    const std::vector<std::uint8_t> content(text.begin(), text.end());
    ServiceClient().RaiseEvent(OrvexMsgType::Fail, content, {Host::OrvexReceiverGroup::All, {}}, true);
    Config->CustomConfig.RegisterOnGoingCommand();
    if (HasLocalOrvexClient()) {
        const Ref<OrvexNetworkClient> client = LocalOrvexClient;
        // The paired client gets the error directly, as it may share no room that could bring it
        // the event.
        client->OnNetworkError(err);
    }
}

// Splits a message between the room and the partner in this process. With own actor 1, a partner
// and ids {1, 4}, actor 4 gets a room event and the partner a queued copy. With ids {1}, only the
// partner is served; without ids, it is everyone else plus the partner.
void OrvexNetworkServer::SendNetworkMessage(const NetworkMessageData& info, std::span<const std::uint8_t> data) {
    Host::OrvexClient& client = ServiceClient();
    const std::int32_t own = client.LocalPlayer().value_or(Host::OrvexPlayer{}).ActorNumber;
    const Ref<OrvexNetworkClient> local = HasLocalOrvexClient() ? Ref<OrvexNetworkClient>(LocalOrvexClient) : nullptr;
    // The default for an absent or empty list: everyone else in the room, and the partner if there
    // is one.
    Host::OrvexRaiseEventOptions options{Host::OrvexReceiverGroup::Others, {}};
    bool toLocal = static_cast<bool>(local);
    if (info.ClientIds && !info.ClientIds->empty()) {
        options.Receivers = Host::OrvexReceiverGroup::Targets;
        // With named recipients, the partner gets the message only if its own number is among
        // them.
        toLocal = false;
        for (const std::uint8_t id : *info.ClientIds) {
            const std::optional<Host::OrvexPlayer> player = GetPlayer(client, id);
            if (!player) {
                // One addressee has left: the message goes to no one.
                return;
            }
            if (local && player->ActorNumber == own) {
                toLocal = true;
            } else {
                options.TargetActors.push_back(player->ActorNumber);
            }
        }
    }
    // An empty target list after the loop means that only the partner was named, so no room event
    // is raised.
    if (options.Receivers == Host::OrvexReceiverGroup::Others || !options.TargetActors.empty()) {
        const std::vector<std::uint8_t> content = HttpEncoding::Encode(data, HttpEncoding::LZ4);
        client.RaiseEvent(info.MessageType, content, options, !info.Unreliable);
        Config->CustomConfig.RegisterOnGoingCommand();
    }
    if (toLocal) {
        // The partner in this process is handed it rather than hearing its own echo.
        NetworkMessageData header;
        header.MessageType = info.MessageType;
        header.ClientIds = NetworkMessageData::Ids({0});
        local->HandOver(header, data);
    }
}

void OrvexNetworkServer::ProcessOnEventReceived(std::uint8_t code, std::span<const std::uint8_t> content,
                                                std::int32_t sender) {
    Host::OrvexClient& client = ServiceClient();
    const std::optional<Host::OrvexPlayer> player = GetPlayer(client, sender & 0xFF);
    // Players of the room only; the server's own events reach it only from a partner in this process.
    if (!player || (player->IsLocal && !HasLocalOrvexClient())) {
        return;
    }
    const std::optional<std::vector<std::uint8_t>> decoded = Decode(content);
    if (!decoded) {
        return;
    }
    NetworkMessageData header;
    header.MessageType = code;
    // The sender's id comes from the room's player, not from the payload, so receivers can tell
    // clients apart by it.
    header.ClientIds = NetworkMessageData::Ids({GetClientId(player)});
    IO::SystemBinaryReader reader(*decoded);
    OnMessageReceived(header, reader);
}

void OrvexNetworkServer::OnMessageReceived(const NetworkMessageData& header, IO::IReader& reader) {
    // A delegate or the receiver may dispose of the server while handling the message.
    const Ref<OrvexNetworkServer> self(this);
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMessageReceived(header);
    }
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        receiver->OnMessageReceived(header, reader);
    }
}

// Factories and installer

Ref<OrvexNetworkClient> OrvexNetworkClientFactory::DoCreate() {
    const Ref<Velder::VelderEntity> entity = _transform->Entity();
    // One client per entity: a repeated call returns the existing component, which keeps the
    // configuration it was first given.
    if (Ref<OrvexNetworkClient> existing = entity->GetComponent<OrvexNetworkClient>()) {
        return existing;
    }
    Ref<OrvexNetworkClient> client = entity->AddComponent<OrvexNetworkClient>();
    client->Init(_config);
    return client;
}

Ref<OrvexNetworkServer> OrvexNetworkServerFactory::DoCreate() {
    const Ref<Velder::VelderEntity> entity = _transform->Entity();
    // The same rule as for the client, so both sides can live on one entity, each once.
    if (Ref<OrvexNetworkServer> existing = entity->GetComponent<OrvexNetworkServer>()) {
        return existing;
    }
    Ref<OrvexNetworkServer> server = entity->AddComponent<OrvexNetworkServer>();
    // `_config` is the object the client factory also holds, so a change made through one side is
    // seen by the other.
    server->Init(_config);
    return server;
}

void OrvexNetworkInstaller::SettingsData::Describe(Velder::TypeBuilder<SettingsData>& type) {
    // The string is the name under which the reflection system knows the field, independent of the
    // C++ member.
    type.Field("Config", &SettingsData::Config);
}

void OrvexNetworkInstaller::Describe(Velder::TypeBuilder<OrvexNetworkInstaller>& type) {
    type.Field("Settings", &OrvexNetworkInstaller::Settings);
}
VELDER_REGISTER(OrvexNetworkInstaller);

void OrvexNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // Both sides share the one configuration.
    if (!Settings.Config) {
        Settings.Config = Make<OrvexNetworkConfig>();
    }
    container.Bind<OrvexNetworkServerFactory>().ToMethod(this, &OrvexNetworkInstaller::CreateOrvexServerFactory);
    // The interface leads to the concrete binding, so both ways of asking end at the same factory
    // method.
    container.Bind<INetworkServerFactory>().ToLookup<OrvexNetworkServerFactory>();
    container.Bind<OrvexNetworkClientFactory>().ToMethod(this, &OrvexNetworkInstaller::CreateOrvexClientFactory);
    container.Bind<INetworkClientFactory>().ToLookup<OrvexNetworkClientFactory>();
}

Ref<OrvexNetworkServerFactory>
OrvexNetworkInstaller::CreateOrvexServerFactory(Dependency::IResolutionContainer& container) {
    // The transform decides which entity the component is added to, and the bound delegates are
    // added to each server the factory creates.
    return Make<OrvexNetworkServerFactory>(Settings.Config, container.Resolve<Velder::Transform>(),
                                           container.ResolveList<INetworkServerDelegate>());
}

Ref<OrvexNetworkClientFactory>
OrvexNetworkInstaller::CreateOrvexClientFactory(Dependency::IResolutionContainer& container) {
    return Make<OrvexNetworkClientFactory>(Settings.Config, container.Resolve<Velder::Transform>(),
                                           container.ResolveList<INetworkClientDelegate>());
}

} // namespace Tessaro::Network
