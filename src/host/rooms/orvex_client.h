#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The client of the room service: it connects to a master server, joins its lobby and its rooms, keeps the room's
/// players and properties, and raises and receives room events. It tells its notification targets of every step and
/// hands room events to its event listeners, always from `Service`, on the caller's thread.
namespace Host {

/// A property value. Keys are texts.
using OrvexValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string>;
using OrvexProperties = std::map<std::string, OrvexValue>;

enum class OrvexRegion : std::uint8_t { eu = 0, us, asia, jp, none, au, usw, sa, cae, kr, in };
/// The name of a region, and the region of a name in any letter case.
std::string_view RegionName(OrvexRegion region);
std::optional<OrvexRegion> ParseRegion(std::string_view name);

enum class OrvexProtocol : std::uint8_t { Udp = 0, Tcp = 1 };

/// Why a connection ended or could not be made; the service sends its own causes with the goodbye.
enum class OrvexDisconnectCause : std::int32_t {
    None = 0,
    ConnectionLost = 10,
    ServerTimeout = 11,
    DisconnectByServer = 12,
    DisconnectByServerLogic = 13,
    DisconnectByClient = 14,
    ExceptionOnConnect = 15,
    MaxPlayersReached = 16,
    CustomAuthenticationFailed = 17,
    SecurityExceptionOnConnect = 1022,
    InvalidRegion = 32756,
    InvalidAuthentication = 32767,
};
std::string_view CauseName(OrvexDisconnectCause cause);

/// Event codes that the service itself uses: 251 carries one of its error reports as text.
inline constexpr std::uint8_t ServiceErrorEventCode = 251;
/// The actor number under which the service raises its own events.
inline constexpr std::int32_t ServiceActor = 0;

struct OrvexPlayer {
    std::int32_t ActorNumber = 0;
    bool IsLocal = false;
};

struct OrvexRoomOptions {
    bool IsVisible = true;
    bool IsOpen = true;
    /// 0: no limit.
    std::uint8_t MaxPlayers = 0;
    std::int32_t PlayerTtl = 0;
    std::int32_t EmptyRoomTtl = 0;
    bool CleanupCacheOnLeave = true;
    bool PublishUserId = false;
    OrvexProperties CustomRoomProperties;
    std::vector<std::string> CustomRoomPropertiesForLobby;
    std::vector<std::string> Plugins;
};

struct OrvexRoom {
    std::string Name;
    OrvexProperties Properties;
    /// In order of entry.
    std::vector<OrvexPlayer> Players;
};

enum class OrvexReceiverGroup : std::uint8_t { Targets = 0, Others = 1, All = 2 };

struct OrvexRaiseEventOptions {
    OrvexReceiverGroup Receivers = OrvexReceiverGroup::Others;
    /// Used when `Receivers` is `Targets`.
    std::vector<std::int32_t> TargetActors;
};

/// What the client tells its notification targets.
class IOrvexCallbacks {
public:
    virtual ~IOrvexCallbacks() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    /// Code and message.
    virtual void OnOrvexRandomJoinFailed(const std::vector<std::string>& /*codeAndMsg*/) {}
    virtual void OnOrvexJoinRoomFailed(const std::vector<std::string>& /*codeAndMsg*/) {}
    virtual void OnOrvexCreateRoomFailed(const std::vector<std::string>& /*codeAndMsg*/) {}
    virtual void OnFailedToConnectToOrvex(OrvexDisconnectCause /*cause*/) {}
    /// The connection ended while in a room.
    virtual void OnConnectionFail(OrvexDisconnectCause /*cause*/) {}
    virtual void OnCustomAuthenticationFailed(const std::string& /*debugMessage*/) {}
    virtual void OnDisconnectedFromOrvex() {}
    virtual void OnOrvexPlayerConnected(const OrvexPlayer& /*player*/) {}
    virtual void OnOrvexPlayerDisconnected(const OrvexPlayer& /*player*/) {}
    virtual void OnOrvexCustomRoomPropertiesChanged(const OrvexProperties& /*changed*/) {}
};

using OrvexEventListener =
    std::function<void(std::uint8_t code, std::span<const std::uint8_t> content, std::int32_t sender)>;

class OrvexClient final : public Velder::Object {
public:
    enum class State {
        Disconnected,
        Connecting,
        ConnectedToMaster,
        JoiningLobby,
        InLobby,
        Joining,
        Joined,
        Leaving,
        Disconnecting
    };

    struct Settings {
        std::string AppId;
        std::string ServerAddress = "127.0.0.1";
        int ServerPort = 5055;
        OrvexRegion FixedRegion = OrvexRegion::none;
        /// Texts the service checks when custom authentication is on.
        std::string AuthToken;
        /// When set, joining the master server also joins the lobby.
        bool AutoJoinLobby = false;
    };

    OrvexClient();
    ~OrvexClient() override;

    /// The one client of the process; tests may make others.
    static Velder::Ref<OrvexClient> Instance();

    Settings AppSettings;
    OrvexProtocol TransportProtocol = OrvexProtocol::Udp;
    /// Milliseconds between automatic sends of what was queued.
    int SendInterval = 50;
    /// Milliseconds between serialisations of observed state.
    int SerializationInterval = 100;
    /// Resends of a reliable command before the connection is given up, and quick resends in a row.
    int SentCountAllowance = 7;
    int QuickResends = 0;
    int MaximumTransferUnit = 1200;
    /// Milliseconds without an answer from the service after which the connection, or the attempt, counts as lost.
    int DisconnectTimeout = 10000;

    /// Pumped at the start of every frame from then on.
    void EnsureServiced();
    void AddCallbackTarget(const Velder::Weak<IOrvexCallbacks>& target);
    void RemoveCallbackTarget(const Velder::Weak<IOrvexCallbacks>& target);
    /// Returns a handle to remove it again.
    int AddEventListener(OrvexEventListener listener);
    void RemoveEventListener(int handle);

    bool ConnectUsingSettings(const std::string& gameVersion);
    bool ConnectToMaster(const std::string& address, int port, const std::string& appId,
                         const std::string& gameVersion);
    bool ConnectToRegion(OrvexRegion region, const std::string& gameVersion);
    void Disconnect();
    State CurrentState() const { return _state; }
    /// Anything but fully disconnected.
    bool IsConnected() const { return _state != State::Disconnected; }
    bool IsInRoom() const { return _state == State::Joined && _room.has_value(); }

    bool JoinLobby();
    bool JoinRandomRoom();
    /// An empty name lets the service choose one.
    bool CreateRoom(const std::string& name, const std::optional<OrvexRoomOptions>& options);
    bool JoinRoom(const std::string& name);
    bool JoinOrCreateRoom(const std::string& name, const std::optional<OrvexRoomOptions>& options);
    bool LeaveRoom();
    /// Goes out at once, with everything queued before it.
    bool SetRoomProperties(const OrvexProperties& properties);
    bool RaiseEvent(std::uint8_t code, std::span<const std::uint8_t> content, const OrvexRaiseEventOptions& options,
                    bool reliable);

    const std::optional<OrvexRoom>& CurrentRoom() const { return _room; }
    std::optional<OrvexPlayer> LocalPlayer() const;
    std::string CloudRegion() const { return _region; }
    /// Milliseconds on the service's clock, which wraps.
    int ServerTimestamp() const;
    int RoundTripTime() const { return _roundTrip; }
    std::uint64_t IncomingBytes() const { return _incomingBytes; }
    std::uint64_t OutgoingBytes() const { return _outgoingBytes; }

    /// Receives, dispatches, and sends what is queued once `SendInterval` has passed.
    void Service();
    void SendOutgoingCommands();

private:
    struct Link;
    struct Outgoing {
        std::vector<std::uint8_t> bytes;
        bool reliable = true;
    };

    bool StartConnection(const std::string& address, int port, const std::string& appId, const std::string& gameVersion,
                         OrvexRegion region);
    bool Queue(std::vector<std::uint8_t> bytes, bool reliable = true);
    void OnLinkConnected();
    void OnLinkClosed(OrvexDisconnectCause cause);
    void OnPacket(std::span<const std::uint8_t> data);
    void Notify(const std::function<void(IOrvexCallbacks&)>& call);

    std::unique_ptr<Link> _link;
    State _state = State::Disconnected;
    bool _everAuthenticated = false;
    bool _disconnectRequested = false;
    std::vector<Velder::Weak<IOrvexCallbacks>> _targets;
    std::map<int, OrvexEventListener> _listeners;
    int _nextListener = 1;
    std::deque<Outgoing> _outgoing;
    std::uint64_t _lastSendMs = 0;
    std::uint64_t _lastPingMs = 0;
    std::optional<OrvexRoom> _room;
    std::int32_t _localActor = 0;
    std::string _region;
    std::string _pendingHello;
    std::uint32_t _clockOffset = 0;
    int _roundTrip = 0;
    std::uint64_t _incomingBytes = 0;
    std::uint64_t _outgoingBytes = 0;
    bool _serviced = false;
};

} // namespace Host
