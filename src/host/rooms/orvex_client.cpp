/*
 * Keeps one ENet connection to a room service and turns its messages into state changes and
 * callbacks. StartConnection opens the link and prepares the hello; the service's Authenticated
 * answer then moves the client to ConnectedToMaster, from where lobby and room requests are
 * accepted. A request sets the state it waits in and queues its bytes, which Service sends at the
 * chosen interval. Answers come back through Service to OnPacket, which updates state and room
 * before it tells the callback targets. OnLinkClosed clears link, room and queue, after which a
 * new connection can start.
 */
#include "host/rooms/orvex_client.h"

#include "engine/scene/frame_loop.h"
#include "host/rooms/orvex_wire.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace Host {

using Velder::Make;
using Velder::Ref;

namespace {

// The index is the numeric value of the OrvexRegion, as RegionName and ParseRegion cast straight
// between the two, so both must keep the same order. Names must be lower case, since ParseRegion
// folds only its input.
constexpr std::array<std::string_view, 11> RegionNames{"eu",  "us", "asia", "jp", "none", "au",
                                                       "usw", "sa", "cae",  "kr", "in"};
// ENet keeps order within a channel, so unreliable messages on a channel of their own do not wait
// for a lost reliable one. ChannelCount must stay last, as it is passed to ENet as the number of
// channels.
enum Channel : std::uint8_t { ReliableChannel, UnreliableChannel, ChannelCount };
constexpr std::uint64_t PingIntervalMs = 1000;

// Milliseconds since the first call, on a clock that never runs backwards. The value means nothing
// to the service until `_clockOffset` is added.
std::uint64_t NowMs() {
    static const auto epoch = std::chrono::steady_clock::now();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch).count());
}

void InitialiseLibrary() {
    static std::once_flag once;
    // When the start fails, the exception leaves the flag unset, so the next connection attempt
    // tries again.
    std::call_once(once, [] {
        if (enet_initialize() != 0) {
            throw std::runtime_error("The room service's network library cannot start.");
        }
        std::atexit(enet_deinitialize);
    });
}

// Reads in wire order, the code before the text. Code 5 with the text "full" becomes the strings
// "5" and "full".
std::vector<std::string> CodeAndMessage(OrvexWire::Reader& reader) {
    const std::int32_t code = reader.I32();
    return {std::to_string(code), reader.Text()};
}

} // namespace

std::string_view RegionName(OrvexRegion region) {
    const auto index = static_cast<std::size_t>(region);
    // A value outside the table gives an empty name instead of a read past its end.
    return index < RegionNames.size() ? RegionNames[index] : std::string_view{};
}

std::optional<OrvexRegion> ParseRegion(std::string_view name) {
    for (std::size_t i = 0; i < RegionNames.size(); ++i) {
        // Whole names are compared, whatever the case of the input: "USW" gives index 6, "us"
        // gives index 1 and "u" finds nothing.
        if (std::ranges::equal(name, RegionNames[i],
                               [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            return static_cast<OrvexRegion>(i);
        }
    }
    return std::nullopt;
}

std::string_view CauseName(OrvexDisconnectCause cause) {
    switch (cause) {
    case OrvexDisconnectCause::None:
        return "None";
    case OrvexDisconnectCause::ConnectionLost:
        return "ConnectionLost";
    case OrvexDisconnectCause::ServerTimeout:
        return "ServerTimeout";
    case OrvexDisconnectCause::DisconnectByServer:
        return "DisconnectByServer";
    case OrvexDisconnectCause::DisconnectByServerLogic:
        return "DisconnectByServerLogic";
    case OrvexDisconnectCause::DisconnectByClient:
        return "DisconnectByClient";
    case OrvexDisconnectCause::ExceptionOnConnect:
        return "ExceptionOnConnect";
    case OrvexDisconnectCause::MaxPlayersReached:
        return "MaxPlayersReached";
    case OrvexDisconnectCause::CustomAuthenticationFailed:
        return "CustomAuthenticationFailed";
    case OrvexDisconnectCause::SecurityExceptionOnConnect:
        return "SecurityExceptionOnConnect";
    case OrvexDisconnectCause::InvalidRegion:
        return "InvalidRegion";
    case OrvexDisconnectCause::InvalidAuthentication:
        return "InvalidAuthentication";
    }
    // Reached for numbers outside the enum, which Service can produce when it casts the data of a
    // disconnect.
    return "Unknown";
}

// Owns the ENet host. Destroying the host frees its peer too, so `peer` must not outlive the Link.
// `open` turns true when ENet reports the connection; until then nothing may be sent.
struct OrvexClient::Link {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool open = false;

    ~Link() {
        if (host) {
            enet_host_destroy(host);
        }
    }
};

OrvexClient::OrvexClient() = default;

OrvexClient::~OrvexClient() = default;

Ref<OrvexClient> OrvexClient::Instance() {
    static const Ref<OrvexClient> instance = Make<OrvexClient>();
    return instance;
}

// Hooks Service to the start of the frame. The flag keeps a second call from adding it again and
// servicing the link twice per frame.
void OrvexClient::EnsureServiced() {
    if (_serviced) {
        return;
    }
    _serviced = true;
    Velder::FrameLoop::On(Velder::FramePhase::Begin).Add(this, [this] { Service(); });
}

void OrvexClient::AddCallbackTarget(const Velder::Weak<IOrvexCallbacks>& target) {
    // A target is listed once, so adding it again does not get it told twice.
    if (std::ranges::find(_targets, target) == _targets.end()) {
        _targets.push_back(target);
    }
}

void OrvexClient::RemoveCallbackTarget(const Velder::Weak<IOrvexCallbacks>& target) {
    std::erase(_targets, target);
}

int OrvexClient::AddEventListener(OrvexEventListener listener) {
    _listeners[_nextListener] = std::move(listener);
    // Handles count upwards and are not reused after a removal, so an old handle cannot remove a
    // newer listener.
    return _nextListener++;
}

void OrvexClient::RemoveEventListener(int handle) {
    _listeners.erase(handle);
}

bool OrvexClient::ConnectUsingSettings(const std::string& gameVersion) {
    // Without a fixed region this asks for eu, whereas ConnectToMaster passes none, which is sent
    // as an empty region name.
    return StartConnection(AppSettings.ServerAddress, AppSettings.ServerPort, AppSettings.AppId, gameVersion,
                           AppSettings.FixedRegion == OrvexRegion::none ? OrvexRegion::eu : AppSettings.FixedRegion);
}

bool OrvexClient::ConnectToMaster(const std::string& address, int port, const std::string& appId,
                                  const std::string& gameVersion) {
    return StartConnection(address, port, appId, gameVersion, OrvexRegion::none);
}

bool OrvexClient::ConnectToRegion(OrvexRegion region, const std::string& gameVersion) {
    return StartConnection(AppSettings.ServerAddress, AppSettings.ServerPort, AppSettings.AppId, gameVersion, region);
}

// True means that the attempt is under way, not that it succeeded: the outcome arrives later
// through Service and the callbacks. False means that the client was not disconnected or that the
// host, address or port could not be used, and then no callback is raised.
bool OrvexClient::StartConnection(const std::string& address, int port, const std::string& appId,
                                  const std::string& gameVersion, OrvexRegion region) {
    if (_state != State::Disconnected) {
        return false;
    }
    InitialiseLibrary();
    _link = std::make_unique<Link>();
    // No address makes this a client host; it has room for one peer and no bandwidth limit either
    // way.
    _link->host = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
    ENetAddress target{};
    // The port is checked before it is narrowed to 16 bits, where 70000 would silently become
    // 4464.
    if (!_link->host || enet_address_set_host(&target, address.c_str()) != 0 || port <= 0 || port > 65535) {
        _link.reset();
        return false;
    }
    // Both ends must use the same checksum, or ENet drops the packets as damaged.
    _link->host->checksum = enet_crc32;
    _link->host->mtu = static_cast<enet_uint32>(std::clamp(MaximumTransferUnit, 576, 4096));
    target.port = static_cast<enet_uint16>(port);
    _link->peer = enet_host_connect(_link->host, &target, ChannelCount, 0);
    if (!_link->peer) {
        _link.reset();
        return false;
    }
    // At least 1, because ENet takes 0 as a wish for its default. With the shortest and longest
    // wait equal, a reliable packet unanswered for that many milliseconds ends the link.
    const auto timeout = static_cast<enet_uint32>(std::max(DisconnectTimeout, 1));
    enet_peer_timeout(_link->peer, 0, timeout, timeout);
    _state = State::Connecting;
    _disconnectRequested = false;
    _room.reset();
    _localActor = 0;
    _outgoing.clear();
    _region = region == OrvexRegion::none ? std::string{} : std::string(RegionName(region));
    _pendingHello = {};
    // Written now, with the settings of this call, but sent by OnLinkConnected, since nothing can
    // go out before the link is open.
    OrvexWire::Writer hello(OrvexWire::Authenticate);
    hello.Text(appId).Text(gameVersion).Text(_region).Text(AppSettings.AuthToken);
    _pendingHello.assign(hello.bytes.begin(), hello.bytes.end());
    // Sends the connect request at once instead of waiting for the next Service.
    enet_host_flush(_link->host);
    return true;
}

// On an open link the end comes later, when Service sees the disconnect. A link that never opened
// is closed on the spot, so OnDisconnectedFromOrvex is called before this returns.
void OrvexClient::Disconnect() {
    if (!_link || _state == State::Disconnected || _state == State::Disconnecting) {
        return;
    }
    // Tells OnLinkClosed that the end was wanted, so it raises no failure callback.
    _disconnectRequested = true;
    _state = State::Disconnecting;
    if (!_link->open) {
        OnLinkClosed(OrvexDisconnectCause::DisconnectByClient);
        return;
    }
    // Queue refuses new messages from here on, but those already waiting still go out, and the
    // delayed disconnect lets ENet deliver them first.
    SendOutgoingCommands();
    enet_peer_disconnect_later(_link->peer, static_cast<enet_uint32>(OrvexDisconnectCause::DisconnectByClient));
    enet_host_flush(_link->host);
}

// Only stores the bytes; a later SendOutgoingCommands hands them to ENet. On false they are
// dropped. The queue has no lock, so callers belong on the thread that runs Service.
bool OrvexClient::Queue(std::vector<std::uint8_t> bytes, bool reliable) {
    if (!_link || !_link->open || _state == State::Disconnecting) {
        return false;
    }
    _outgoing.push_back({std::move(bytes), reliable});
    return true;
}

bool OrvexClient::JoinLobby() {
    if (_state != State::ConnectedToMaster) {
        return false;
    }
    // Set before the answer arrives, so a second call or a room request is refused until the
    // service replies.
    _state = State::JoiningLobby;
    return Queue(OrvexWire::Writer(OrvexWire::JoinLobby).bytes);
}

bool OrvexClient::JoinRandomRoom() {
    if (_state != State::ConnectedToMaster && _state != State::InLobby) {
        return false;
    }
    // The same waiting state serves all four ways into a room. If the request fails, the reply
    // names the operation, and OnPacket picks the callback by it.
    _state = State::Joining;
    return Queue(OrvexWire::Writer(OrvexWire::JoinRandomRoom).bytes);
}

bool OrvexClient::CreateRoom(const std::string& name, const std::optional<OrvexRoomOptions>& options) {
    if (_state != State::ConnectedToMaster && _state != State::InLobby) {
        return false;
    }
    _state = State::Joining;
    OrvexWire::Writer op(OrvexWire::CreateRoom);
    op.Text(name).Options(options);
    return Queue(std::move(op.bytes));
}

bool OrvexClient::JoinRoom(const std::string& name) {
    if (_state != State::ConnectedToMaster && _state != State::InLobby) {
        return false;
    }
    _state = State::Joining;
    OrvexWire::Writer op(OrvexWire::JoinRoom);
    // Shares its message with JoinOrCreateRoom, which sends 1 in place of this 0. The empty
    // options keep the layout the same for both.
    op.Text(name).U8(0).Options(std::nullopt);
    return Queue(std::move(op.bytes));
}

bool OrvexClient::JoinOrCreateRoom(const std::string& name, const std::optional<OrvexRoomOptions>& options) {
    if (_state != State::ConnectedToMaster && _state != State::InLobby) {
        return false;
    }
    _state = State::Joining;
    OrvexWire::Writer op(OrvexWire::JoinRoom);
    op.Text(name).U8(1).Options(options);
    return Queue(std::move(op.bytes));
}

bool OrvexClient::LeaveRoom() {
    if (_state != State::Joined) {
        return false;
    }
    // The room itself is kept until the service answers with LeftRoom.
    _state = State::Leaving;
    return Queue(OrvexWire::Writer(OrvexWire::LeaveRoom).bytes);
}

bool OrvexClient::SetRoomProperties(const OrvexProperties& properties) {
    if (!IsInRoom()) {
        return false;
    }
    // Seen at once here; the service tells everyone, this client included.
    for (const auto& [key, value] : properties) {
        _room->Properties[key] = value;
    }
    OrvexWire::Writer op(OrvexWire::SetRoomProperties);
    op.Properties(properties);
    // Sent at once: whoever enters the room after this call finds the properties set.
    if (!Queue(std::move(op.bytes))) {
        return false;
    }
    SendOutgoingCommands();
    return true;
}

bool OrvexClient::RaiseEvent(std::uint8_t code, std::span<const std::uint8_t> content,
                             const OrvexRaiseEventOptions& options, bool reliable) {
    if (!IsInRoom()) {
        return false;
    }
    OrvexWire::Writer op(OrvexWire::RaiseEvent);
    // The number of target actors goes ahead of their list, so the reader knows where the list
    // ends and the content begins.
    op.U8(code)
        .U8(static_cast<std::uint8_t>(options.Receivers))
        .I32(static_cast<std::int32_t>(options.TargetActors.size()));
    for (const std::int32_t actor : options.TargetActors) {
        op.I32(actor);
    }
    op.Bytes(content);
    return Queue(std::move(op.bytes), reliable);
}

std::optional<OrvexPlayer> OrvexClient::LocalPlayer() const {
    // Actor 0 stands for being in no room; the real number comes with the Joined message.
    if (_localActor == 0) {
        return std::nullopt;
    }
    return OrvexPlayer{_localActor, true};
}

int OrvexClient::ServerTimestamp() const {
    // The sum wraps at 32 bits and is then read as signed, so it turns negative once the service's
    // clock passes 2147483647. Judge two timestamps by their wrapped difference, not by which is
    // larger.
    return static_cast<int>(static_cast<std::uint32_t>(NowMs()) + _clockOffset);
}

// Empties the whole queue in order, whatever the send interval says. Does nothing while the link
// is not open.
void OrvexClient::SendOutgoingCommands() {
    if (!_link || !_link->open) {
        return;
    }
    while (!_outgoing.empty()) {
        Outgoing next = std::move(_outgoing.front());
        _outgoing.pop_front();
        _outgoingBytes += next.bytes.size();
        ENetPacket* packet =
            enet_packet_create(next.bytes.data(), next.bytes.size(), next.reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet owns the packet once the send succeeds; after a refusal it is still ours to free.
        if (enet_peer_send(_link->peer, next.reliable ? ReliableChannel : UnreliableChannel, packet) != 0) {
            enet_packet_destroy(packet);
        }
    }
    // Starts the send interval afresh, also after a call from outside Service.
    _lastSendMs = NowMs();
    enet_host_flush(_link->host);
}

void OrvexClient::Service() {
    // Holds the client alive until the end, even if a callback drops the last other reference.
    const Ref<OrvexClient> self(this);
    ENetEvent event;
    // Looked at again after each event, because a callback or a closed link may have removed
    // `_link` meanwhile.
    while (_link && _link->host) {
        // A timeout of 0 takes what is already there and never holds up the frame.
        const int result = enet_host_service(_link->host, &event, 0);
        if (result <= 0) {
            if (result < 0) {
                OnLinkClosed(OrvexDisconnectCause::ExceptionOnConnect);
            }
            break;
        }
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            OnLinkConnected();
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // Copied so that the packet can be freed before the handlers run; one that throws then
            // leaks nothing.
            const std::vector<std::uint8_t> data(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            _incomingBytes += data.size();
            OnPacket(data);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            OrvexDisconnectCause cause = static_cast<OrvexDisconnectCause>(event.data);
            // Zero means that no cause was sent. The cause is then our own request if there was
            // one, otherwise a timeout on an open link, or a failed connect on one that never
            // opened.
            if (event.data == 0) {
                cause = _disconnectRequested ? OrvexDisconnectCause::DisconnectByClient
                        : _link->open        ? OrvexDisconnectCause::ServerTimeout
                                             : OrvexDisconnectCause::ExceptionOnConnect;
            }
            OnLinkClosed(cause);
            break;
        }
    }
    if (!_link || !_link->open) {
        return;
    }
    const std::uint64_t now = NowMs();
    // No pings until the service has accepted the hello, which is what ends Connecting.
    if (_state != State::Connecting && now - _lastPingMs >= PingIntervalMs) {
        _lastPingMs = now;
        OrvexWire::Writer ping(OrvexWire::Ping);
        ping.I64(static_cast<std::int64_t>(now));
        // Sent unreliably: a repeated ping would arrive late and spoil the measured time, and the
        // next one follows a second later anyway.
        Queue(std::move(ping.bytes), false);
    }
    // A negative interval counts as 0, which sends waiting messages on each call.
    if (!_outgoing.empty() && now - _lastSendMs >= static_cast<std::uint64_t>(std::max(SendInterval, 0))) {
        SendOutgoingCommands();
    }
}

// The hello goes straight to ENet rather than through the queue, so it leaves before anything that
// is queued once the link is open.
void OrvexClient::OnLinkConnected() {
    _link->open = true;
    ENetPacket* packet = enet_packet_create(_pendingHello.data(), _pendingHello.size(), ENET_PACKET_FLAG_RELIABLE);
    _outgoingBytes += _pendingHello.size();
    if (enet_peer_send(_link->peer, ReliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
    enet_host_flush(_link->host);
}

void OrvexClient::OnLinkClosed(OrvexDisconnectCause cause) {
    // Saved first, because the lines below reset what the choice of callbacks depends on.
    const State before = _state;
    const bool requested = _disconnectRequested;
    const bool wasInRoom = _room.has_value() && before == State::Joined;
    const bool reachedMaster = _everAuthenticated;
    _link.reset();
    // The client is fully reset before anyone is told, so a callback may start a new connection
    // right away.
    _state = State::Disconnected;
    _room.reset();
    _localActor = 0;
    _outgoing.clear();
    _everAuthenticated = false;
    _disconnectRequested = false;
    // An unwanted end is reported as a failed connect if the service never accepted the hello,
    // otherwise as a lost connection. OnDisconnectedFromOrvex follows in either case, and is the
    // only call after a requested end.
    if (!requested) {
        if (!reachedMaster) {
            Notify([cause](IOrvexCallbacks& t) { t.OnFailedToConnectToOrvex(cause); });
        } else if (wasInRoom || before != State::Disconnecting) {
            Notify([cause](IOrvexCallbacks& t) { t.OnConnectionFail(cause); });
        }
    }
    Notify([](IOrvexCallbacks& t) { t.OnDisconnectedFromOrvex(); });
}

void OrvexClient::Notify(const std::function<void(IOrvexCallbacks&)>& call) {
    // A copy: a target may add or remove targets while it is told.
    for (const Velder::Weak<IOrvexCallbacks>& weak : std::vector(_targets)) {
        // Targets that are gone are skipped, and the strong reference keeps a live one from being
        // destroyed during its own call.
        if (const Ref<IOrvexCallbacks> target = weak) {
            call(*target);
        }
    }
}

void OrvexClient::OnPacket(std::span<const std::uint8_t> data) {
    // Only malformed messages are swallowed; other exceptions from callbacks and listeners pass on
    // to the caller of Service.
    try {
        OrvexWire::Reader reader(data);
        switch (reader.U8()) {
        case OrvexWire::Authenticated: {
            const std::int64_t serverTime = reader.I64();
            // A first estimate that ignores the time the message travelled; each Pong replaces it
            // with a better one.
            _clockOffset = static_cast<std::uint32_t>(serverTime) - static_cast<std::uint32_t>(NowMs());
            _everAuthenticated = true;
            _state = State::ConnectedToMaster;
            Notify([](IOrvexCallbacks& t) { t.OnConnectedToMaster(); });
            // Asked again after the callbacks, since one of them may already have joined a room or
            // disconnected.
            if (AppSettings.AutoJoinLobby && _state == State::ConnectedToMaster) {
                JoinLobby();
            }
            break;
        }
        case OrvexWire::AuthFailed: {
            const std::string message = reader.Text();
            Notify([&message](IOrvexCallbacks& t) { t.OnCustomAuthenticationFailed(message); });
            break;
        }
        case OrvexWire::JoinedLobby:
            _state = State::InLobby;
            Notify([](IOrvexCallbacks& t) { t.OnJoinedLobby(); });
            break;
        case OrvexWire::Joined: {
            OrvexRoom room;
            room.Name = reader.Text();
            // Needed before the player list below, where it decides which entry is marked as the
            // local player.
            _localActor = reader.I32();
            const bool created = reader.U8() != 0;
            room.Properties = reader.Properties();
            const std::int32_t count = reader.I32();
            for (std::int32_t i = 0; i < count; ++i) {
                const std::int32_t actor = reader.I32();
                room.Players.push_back({actor, actor == _localActor});
            }
            // The room is built aside and stored only after the whole message has been read.
            _room = std::move(room);
            _state = State::Joined;
            // The creator gets both calls, OnCreatedRoom before OnJoinedRoom.
            if (created) {
                Notify([](IOrvexCallbacks& t) { t.OnCreatedRoom(); });
            }
            Notify([](IOrvexCallbacks& t) { t.OnJoinedRoom(); });
            break;
        }
        case OrvexWire::OperationFailed: {
            const std::uint8_t op = reader.U8();
            const std::vector<std::string> codeAndMsg = CodeAndMessage(reader);
            // Set before the callbacks, so that a target can react to a failed random join by
            // creating a room at once.
            _state = State::ConnectedToMaster;
            if (op == OrvexWire::JoinRandomRoom) {
                Notify([&](IOrvexCallbacks& t) { t.OnOrvexRandomJoinFailed(codeAndMsg); });
            } else if (op == OrvexWire::CreateRoom) {
                Notify([&](IOrvexCallbacks& t) { t.OnOrvexCreateRoomFailed(codeAndMsg); });
            } else {
                Notify([&](IOrvexCallbacks& t) { t.OnOrvexJoinRoomFailed(codeAndMsg); });
            }
            break;
        }
        case OrvexWire::PlayerEntered: {
            const OrvexPlayer player{reader.I32(), false};
            // Without a room there is no list to keep, so news about its players is dropped.
            if (_room) {
                _room->Players.push_back(player);
                Notify([&](IOrvexCallbacks& t) { t.OnOrvexPlayerConnected(player); });
            }
            break;
        }
        case OrvexWire::PlayerLeft: {
            const OrvexPlayer player{reader.I32(), false};
            if (_room) {
                std::erase_if(_room->Players,
                              [&](const OrvexPlayer& p) { return p.ActorNumber == player.ActorNumber; });
                Notify([&](IOrvexCallbacks& t) { t.OnOrvexPlayerDisconnected(player); });
            }
            break;
        }
        case OrvexWire::PropertiesChanged: {
            const OrvexProperties changed = reader.Properties();
            if (_room) {
                // Merged key by key: properties that the message does not name keep their values.
                for (const auto& [key, value] : changed) {
                    _room->Properties[key] = value;
                }
                Notify([&](IOrvexCallbacks& t) { t.OnOrvexCustomRoomPropertiesChanged(changed); });
            }
            break;
        }
        case OrvexWire::Event: {
            const std::uint8_t code = reader.U8();
            const std::int32_t sender = reader.I32();
            const std::vector<std::uint8_t> content = reader.Bytes();
            // Copied first, so a listener may add or remove listeners while the event is handed
            // out. One removed during the round still gets this event.
            std::vector<OrvexEventListener> listeners;
            for (const auto& [handle, listener] : _listeners) {
                listeners.push_back(listener);
            }
            for (const OrvexEventListener& listener : listeners) {
                listener(code, content, sender);
            }
            break;
        }
        case OrvexWire::Pong: {
            // The time that our own ping carried, sent back unchanged, so the round trip is
            // measured on one clock.
            const auto sent = static_cast<std::uint64_t>(reader.I64());
            const std::int64_t serverTime = reader.I64();
            const std::uint64_t now = NowMs();
            _roundTrip = static_cast<int>(now - sent);
            // Half the round trip is added for the way back. Sent at 900, back at 1000 with server
            // time 50000: the round trip is 100, the server is taken to be at 50050, and the
            // offset becomes 49050.
            _clockOffset = static_cast<std::uint32_t>(serverTime + _roundTrip / 2) - static_cast<std::uint32_t>(now);
            break;
        }
        case OrvexWire::LeftRoom:
            // Room and actor are cleared before the callback, which therefore sees a client that
            // is free to join again.
            _room.reset();
            _localActor = 0;
            _state = State::ConnectedToMaster;
            Notify([](IOrvexCallbacks& t) { t.OnLeftRoom(); });
            break;
        default:
            break;
        }
    } catch (const OrvexWire::Malformed&) {
        // What the service cannot have meant is dropped; the connection goes on.
    }
}

} // namespace Host
