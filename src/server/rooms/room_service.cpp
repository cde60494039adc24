/*
 * Serves multiplayer rooms over ENet. Poll turns each ENet event into work on the State: a connect
 * makes a Peer, a packet goes to Handle, which reads it with In and answers with Out, and a
 * disconnect takes the peer out of its room. A BadRequest thrown on the way makes Poll call
 * Refuse. Rooms point at peers they do not own, so a peer has to leave its room before it is
 * destroyed. One lock guards the State, since a background thread may be polling while others call
 * in.
 */
#include "server/rooms/room_service.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

namespace LocalServer {

namespace {

// The service's operations and its answers: a code byte, then the fields, little-endian; texts and bytes behind an
// int32 length.
enum Op : std::uint8_t {
    Authenticate = 1,
    JoinLobby = 2,
    JoinRandomRoom = 3,
    CreateRoom = 4,
    JoinRoom = 5,
    LeaveRoom = 6,
    SetRoomProperties = 7,
    RaiseEvent = 8,
    Ping = 9,
    Authenticated = 101,
    AuthFailed = 102,
    JoinedLobby = 103,
    Joined = 104,
    OperationFailed = 105,
    PlayerEntered = 106,
    PlayerLeft = 107,
    PropertiesChanged = 108,
    Event = 109,
    Pong = 110,
    LeftRoom = 111,
};

/// Causes given with a goodbye.
enum Cause : enet_uint32 {
    ConnectionLost = 10,
    DisconnectByServerLogic = 13,
    MaxPlayersReached = 16,
    CustomAuthenticationFailed = 17,
    InvalidRegion = 32756,
    InvalidAuthentication = 32767,
};

/// Codes of failed room operations.
enum Failure : std::int32_t { NoRoomOpen = 1, RoomExists = 2, NoSuchRoom = 3, RoomFull = 4, RoomClosed = 5 };

/// The event code under which the service reports its own errors, and the actor it raises them as.
constexpr std::uint8_t ServiceErrorCode = 251;
constexpr std::int32_t ServiceActor = 0;

// Who receives a raised event, as sent in the request. Handle drops groups greater than All, so
// All has to stay the highest value.
enum Group : std::uint8_t { Targets = 0, Others = 1, All = 2 };
// ENet keeps order only within a channel, so an unreliable packet can overtake a reliable one sent
// before it. ChannelCount is the number Start asks ENet for and has to stay last.
enum Channel : std::uint8_t { ReliableChannel, UnreliableChannel, ChannelCount };

// Region names that Authenticate accepts. An empty region is not looked up here and passes.
constexpr std::array<std::string_view, 11> Regions{"eu",  "us", "asia", "jp", "none", "au",
                                                   "usw", "sa", "cae",  "kr", "in"};

/// A request that does not hold what its code promises.
struct BadRequest {};

/// A property value, kept as its kind byte and its encoded bytes: the service never looks inside.
using Value = std::vector<std::uint8_t>;
using Properties = std::map<std::string, Value>;

// Reads a request from front to back. Every read goes through Take, which throws BadRequest when
// too few bytes are left. The data is only viewed, so it has to outlive the reader.
class In {
public:
    explicit In(std::span<const std::uint8_t> data) : _data(data) {}
    std::uint8_t U8() { return Take(1)[0]; }
    std::int32_t I32() { return static_cast<std::int32_t>(Little(4)); }
    std::int64_t I64() { return static_cast<std::int64_t>(Little(8)); }
    std::string Text() {
        const auto part = Take(Length());
        return {part.begin(), part.end()};
    }
    std::vector<std::uint8_t> Bytes() {
        const auto part = Take(Length());
        return {part.begin(), part.end()};
    }
    // Reads a count, then a key and a value for each entry. The kind is examined only to learn how
    // many bytes the value takes; what is stored runs from the kind byte on. The number 5 under
    // kind 2 is kept as 02 05 00 00 00. A key given twice keeps its last value.
    Properties Props() {
        Properties props;
        // Length also checks counts: an entry takes at least five bytes, so a count above the
        // bytes left cannot be met and fails before the loop.
        for (std::size_t n = Length(); n > 0; --n) {
            std::string key = Text();
            const std::size_t start = _position;
            switch (U8()) {
            case 0:
                break;
            case 1:
                U8();
                break;
            case 2:
                I32();
                break;
            case 3:
            case 4:
                I64();
                break;
            case 5:
                Text();
                break;
            default:
                throw BadRequest{};
            }
            props[std::move(key)] = Value(_data.begin() + static_cast<std::ptrdiff_t>(start),
                                          _data.begin() + static_cast<std::ptrdiff_t>(_position));
        }
        return props;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (std::size_t n = Length(); n > 0; --n) {
            texts.push_back(Text());
        }
        return texts;
    }
    // Handle calls this after the last field and before it acts, so a request with bytes left over
    // changes no room.
    void End() const {
        if (_position != _data.size()) {
            throw BadRequest{};
        }
    }

private:
    // A negative length, or one beyond the bytes left, is refused before anything is allocated for
    // it. With 10 bytes left after the length itself, 10 passes and 11 throws.
    std::size_t Length() {
        const std::int32_t n = I32();
        if (n < 0 || static_cast<std::size_t>(n) > _data.size() - _position) {
            throw BadRequest{};
        }
        return static_cast<std::size_t>(n);
    }
    // The first byte is the lowest: 2C 01 00 00 gives 44 + 1 * 256 = 300. Each byte is widened to
    // 64 bits first, as shifts of up to 56 do not fit an int.
    std::uint64_t Little(int size) {
        const auto part = Take(static_cast<std::size_t>(size));
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value |= static_cast<std::uint64_t>(part[static_cast<std::size_t>(i)]) << (8 * i);
        }
        return value;
    }
    std::span<const std::uint8_t> Take(std::size_t n) {
        // The position never exceeds the size, so this subtraction cannot wrap, while adding a
        // huge n to the position could.
        if (n > _data.size() - _position) {
            throw BadRequest{};
        }
        const auto part = _data.subspan(_position, n);
        _position += n;
        return part;
    }

    std::span<const std::uint8_t> _data;
    std::size_t _position = 0;
};

// Builds a message in the layout that In reads. The setters return the object itself, so fields
// can be chained in wire order.
class Out {
public:
    explicit Out(Op op) { U8(op); }
    Out& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Out& I32(std::int32_t v) { return Little(static_cast<std::uint32_t>(v), 4); }
    Out& I64(std::int64_t v) { return Little(static_cast<std::uint64_t>(v), 8); }
    Out& Text(std::string_view text) {
        I32(static_cast<std::int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Out& Bytes(std::span<const std::uint8_t> data) {
        I32(static_cast<std::int32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    Out& Props(const Properties& props) {
        I32(static_cast<std::int32_t>(props.size()));
        for (const auto& [key, value] : props) {
            Text(key);
            // The value already begins with its kind byte, so it goes out as it came in.
            bytes.insert(bytes.end(), value.begin(), value.end());
        }
        return *this;
    }
    std::vector<std::uint8_t> bytes;

private:
    Out& Little(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
};

struct RoomOptions {
    bool visible = true;
    bool open = true;
    std::uint8_t maxPlayers = 0;
    Properties properties;
};

// The order of the reads is the order on the wire, so none can be moved or left out. Those without
// a target drop fields the service does not use, yet these still have to be well formed.
RoomOptions ReadOptions(In& in) {
    RoomOptions options;
    options.visible = in.U8() != 0;
    options.open = in.U8() != 0;
    options.maxPlayers = in.U8();
    in.I32();
    in.I32();
    in.U8();
    in.U8();
    options.properties = in.Props();
    in.Texts();
    in.Texts();
    return options;
}

// One connection. An empty room and actor 0 mean that it is in no room; Enter and Leave change the
// two together.
struct Peer {
    ENetPeer* link = nullptr;
    bool authenticated = false;
    std::string token;
    std::string room;
    std::int32_t actor = 0;
};

struct Room {
    std::string name;
    RoomOptions options;
    // The current values; those inside options stay as they were at creation.
    Properties properties;
    // Only counts up, so the number of a player who left is not given to another while the room
    // lives. It starts above ServiceActor.
    std::int32_t nextActor = 1;
    /// Actor numbers to peers, in order of entry.
    std::vector<std::pair<std::int32_t, Peer*>> players;
};

std::once_flag libraryOnce;

} // namespace

// All that the service knows. The peers map owns the Peer objects, while rooms hold plain pointers
// to them.
struct RoomService::State {
    Options options;
    ENetHost* host = nullptr;
    std::map<ENetPeer*, std::unique_ptr<Peer>> peers;
    std::map<std::string, Room> rooms;
    int roomCount = 0;
    // Stop leaves this list alone, so events from before a restart stay readable.
    std::vector<RaisedEvent> raised;
    // Set when the service object is made, so its clock runs on through a stop and a new start.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    std::int64_t Now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    }

    // ENet copies the bytes into the packet, so the message may go away after the call. Sending
    // hands the packet over only when it succeeds; on failure it is still ours and has to be
    // destroyed here.
    static void Send(Peer& peer, const Out& out, bool reliable = true) {
        ENetPacket* packet =
            enet_packet_create(out.bytes.data(), out.bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peer.link, reliable ? ReliableChannel : UnreliableChannel, packet) != 0) {
            enet_packet_destroy(packet);
        }
    }

    void Fail(Peer& peer, Op op, Failure code, std::string_view message) {
        Send(peer, Out(OperationFailed).U8(op).I32(code).Text(message));
    }

    // The others are told before the newcomer joins the list, so it gets no PlayerEntered about
    // itself. The Joined answer is built afterwards and does include it: the third to enter, if
    // nobody left, reads a count of 3 and the numbers 1, 2 and 3.
    void Enter(Peer& peer, Room& room, bool created) {
        const std::int32_t actor = room.nextActor++;
        for (const auto& [other, otherPeer] : room.players) {
            Send(*otherPeer, Out(PlayerEntered).I32(actor));
        }
        room.players.emplace_back(actor, &peer);
        peer.room = room.name;
        peer.actor = actor;
        Out joined(Joined);
        joined.Text(room.name)
            .I32(actor)
            .U8(created ? 1 : 0)
            .Props(room.properties)
            .I32(static_cast<std::int32_t>(room.players.size()));
        for (const auto& [number, member] : room.players) {
            joined.I32(number);
        }
        Send(peer, joined);
    }

    // Null for a peer in no room. The pointer holds until the room is erased, as map entries do
    // not move.
    Room* RoomOf(const Peer& peer) {
        const auto it = rooms.find(peer.room);
        return peer.room.empty() || it == rooms.end() ? nullptr : &it->second;
    }

    // Does nothing for a peer in no room, so callers need not check first.
    void Leave(Peer& peer) {
        Room* room = RoomOf(peer);
        if (!room) {
            return;
        }
        // Removed first, so the leaver gets no PlayerLeft and a room that held nobody else counts
        // as empty below.
        std::erase_if(room->players, [&](const auto& entry) { return entry.second == &peer; });
        for (const auto& [other, otherPeer] : room->players) {
            Send(*otherPeer, Out(PlayerLeft).I32(peer.actor));
        }
        // The room pointer dangles once the room is erased, so only the peer is touched after
        // this.
        if (room->players.empty()) {
            rooms.erase(room->name);
        }
        peer.room.clear();
        peer.actor = 0;
    }

    // Sends the failure itself, so the caller just stops on false. With maxPlayers 4, a fourth
    // player gets in and a fifth does not; 0 sets no limit. Visibility is not checked: a hidden
    // room can be joined by name.
    bool CanEnter(Peer& peer, Room& room, Op op) {
        if (!room.options.open) {
            Fail(peer, op, RoomClosed, "The room is closed.");
            return false;
        }
        if (room.options.maxPlayers != 0 && room.players.size() >= room.options.maxPlayers) {
            Fail(peer, op, RoomFull, "The room is full.");
            return false;
        }
        return true;
    }

    // Callers pass a name that is not taken, or an empty one to have it chosen: room-1, then
    // room-2, skipping names already in use. They put the creator in at once, since a room is
    // erased only when a player leaves it.
    Room& NewRoom(std::string name, RoomOptions options) {
        if (name.empty()) {
            do {
                name = "room-" + std::to_string(++roomCount);
            } while (rooms.contains(name));
        }
        Room& room = rooms[name];
        room.name = name;
        // Copied before the options are moved from on the next line.
        room.properties = options.properties;
        room.options = std::move(options);
        return room;
    }

    // Takes one whole packet; an empty one throws at the first read. How the packet arrived
    // matters to RaiseEvent alone, which passes events on the same way.
    void Handle(Peer& peer, std::span<const std::uint8_t> data, bool reliable) {
        In in(data);
        const auto op = static_cast<Op>(in.U8());
        if (!peer.authenticated && op != Authenticate) {
            throw BadRequest{};
        }
        switch (op) {
        case Authenticate: {
            const std::string appId = in.Text();
            in.Text();
            const std::string region = in.Text();
            peer.token = in.Text();
            in.End();
            if (peer.authenticated) {
                throw BadRequest{};
            }
            // The first check that fails decides the cause: region, then application id, then
            // token. Without an AppId in the options any id passes, and without
            // CustomAuthentication any token does.
            if (!region.empty() && std::ranges::find(Regions, region) == Regions.end()) {
                enet_peer_disconnect_later(peer.link, InvalidRegion);
            } else if (!options.AppId.empty() && appId != options.AppId) {
                enet_peer_disconnect_later(peer.link, InvalidAuthentication);
            } else if (options.CustomAuthentication && !options.AcceptedTokens.contains(peer.token)) {
                Send(peer, Out(AuthFailed).Text("The token is not accepted."));
                // Waits until queued packets are out, so the peer gets AuthFailed before the
                // connection ends.
                enet_peer_disconnect_later(peer.link, CustomAuthenticationFailed);
            } else {
                peer.authenticated = true;
                Send(peer, Out(Authenticated).I64(Now()));
            }
            break;
        }
        case JoinLobby:
            in.End();
            Send(peer, Out(JoinedLobby));
            break;
        case JoinRandomRoom: {
            in.End();
            if (!peer.room.empty()) {
                throw BadRequest{};
            }
            // Takes the first fit in name order, not a random one. Hidden, closed and full rooms
            // are passed over here, so CanEnter is not needed.
            const auto it = std::ranges::find_if(rooms, [](const auto& entry) {
                const Room& room = entry.second;
                return room.options.visible && room.options.open &&
                       (room.options.maxPlayers == 0 || room.players.size() < room.options.maxPlayers);
            });
            if (it == rooms.end()) {
                Fail(peer, op, NoRoomOpen, "No room is open to join.");
            } else {
                Enter(peer, it->second, false);
            }
            break;
        }
        case CreateRoom: {
            std::string name = in.Text();
            RoomOptions options = ReadOptions(in);
            in.End();
            if (!peer.room.empty()) {
                throw BadRequest{};
            }
            // No room is stored under an empty name, so an empty one passes and NewRoom picks a
            // name.
            if (rooms.contains(name)) {
                Fail(peer, op, RoomExists, "A room of that name exists.");
            } else {
                Enter(peer, NewRoom(std::move(name), std::move(options)), true);
            }
            break;
        }
        case JoinRoom: {
            std::string name = in.Text();
            const bool create = in.U8() != 0;
            RoomOptions options = ReadOptions(in);
            in.End();
            if (!peer.room.empty()) {
                throw BadRequest{};
            }
            // Unlike in CreateRoom, an empty name does not ask for a generated one here, even when
            // create is set.
            if (name.empty()) {
                Fail(peer, op, NoSuchRoom, "No room of that name.");
            } else if (const auto it = rooms.find(name); it != rooms.end()) {
                if (CanEnter(peer, it->second, op)) {
                    Enter(peer, it->second, false);
                }
            } else if (create) {
                // The options sent count only here; a room that exists keeps its own.
                Enter(peer, NewRoom(std::move(name), std::move(options)), true);
            } else {
                Fail(peer, op, NoSuchRoom, "No room of that name.");
            }
            break;
        }
        case LeaveRoom:
            in.End();
            Leave(peer);
            // Answered even when the peer was in no room.
            Send(peer, Out(LeftRoom));
            break;
        case SetRoomProperties: {
            const Properties changed = in.Props();
            in.End();
            Room* room = RoomOf(peer);
            if (!room) {
                break;
            }
            // Merges: keys not named keep their values, and a value of kind 0 is stored like the
            // others rather than removing its key. Everyone in the room, the sender included, then
            // gets just the changed ones.
            for (const auto& [key, value] : changed) {
                room->properties[key] = value;
            }
            for (const auto& [actor, member] : room->players) {
                Send(*member, Out(PropertiesChanged).Props(changed));
            }
            break;
        }
        case RaiseEvent: {
            const std::uint8_t code = in.U8();
            const std::uint8_t group = in.U8();
            std::vector<std::int32_t> targets(static_cast<std::size_t>(std::clamp(in.I32(), -1, 256)));
            if (targets.size() > 255) {
                throw BadRequest{};
            }
            // The list is read whatever the group is, because the content comes after it.
            for (std::int32_t& target : targets) {
                target = in.I32();
            }
            const std::vector<std::uint8_t> content = in.Bytes();
            in.End();
            Room* room = RoomOf(peer);
            // The service's own code is not for players to raise.
            if (!room || code == ServiceErrorCode || group > All) {
                break;
            }
            // Recorded once for each event, even when nobody is chosen below.
            raised.push_back({code, peer.actor, reliable});
            // The chain ends in a reference to the temporary; moving from it lets the event take
            // over the bytes instead of copying them.
            const Out event = std::move(Out(Event).U8(code).I32(peer.actor).Bytes(content));
            for (const auto& [actor, member] : room->players) {
                // A target list can name the sender too. Numbers that are not in the room match
                // nobody.
                const bool chosen = group == All || (group == Others && member != &peer) ||
                                    (group == Targets && std::ranges::find(targets, actor) != targets.end());
                if (chosen) {
                    Send(*member, event, reliable);
                }
            }
            break;
        }
        case Ping: {
            const std::int64_t sent = in.I64();
            in.End();
            // The peer's own time goes back beside the service's, so it can work out the round
            // trip and the clock difference. A resent answer would distort both, hence unreliable.
            Send(peer, Out(Pong).I64(sent).I64(Now()), false);
            break;
        }
        default:
            throw BadRequest{};
        }
    }

    // Runs when Handle threw. The 18 is the length of the text without its closing zero. The Peer
    // itself stays in the map until ENet reports the disconnect.
    void Refuse(Peer& peer) {
        // The peer is told why, then sent away; nobody else notices more than a player leaving.
        Send(peer, Out(Event)
                       .U8(ServiceErrorCode)
                       .I32(ServiceActor)
                       .Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("Malformed request."),
                                                            18)));
        Leave(peer);
        peer.authenticated = false;
        enet_peer_disconnect_later(peer.link, DisconnectByServerLogic);
    }

    // The peer leaves its room before it is destroyed, or the room would keep a pointer to freed
    // memory. An unknown link is ignored.
    void Forget(ENetPeer* link) {
        const auto it = peers.find(link);
        if (it == peers.end()) {
            return;
        }
        Leave(*it->second);
        peers.erase(it);
    }

    Peer* FindActor(const std::string& room, std::int32_t actor) {
        const auto it = rooms.find(room);
        if (it == rooms.end()) {
            return nullptr;
        }
        for (const auto& [number, peer] : it->second.players) {
            if (number == actor) {
                return peer;
            }
        }
        return nullptr;
    }
};

RoomService::RoomService(Options options) : _state(std::make_unique<State>()) {
    _state->options = std::move(options);
}

// Stop joins the thread; destroying a std::thread that is still joinable would end the program.
RoomService::~RoomService() {
    Stop();
}

// Does nothing when already started. It only opens the port; the serving is done by Poll.
void RoomService::Start() {
    const std::scoped_lock guard(_lock);
    if (_state->host) {
        return;
    }
    // ENet is set up once per process, however many services start. If that throws, the flag stays
    // unset and the next Start tries again.
    std::call_once(libraryOnce, [] {
        if (enet_initialize() != 0) {
            throw std::runtime_error("The room service's network library cannot start.");
        }
        std::atexit(enet_deinitialize);
    });
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, _state->options.Address.c_str()) != 0) {
        throw std::runtime_error("Not a numeric address: " + _state->options.Address);
    }
    // A port of 0 stays 0 in the options, so a later start may get a different one.
    address.port = static_cast<enet_uint16>(_state->options.Port);
    // A port named again, as on a start after a stop, may be held for this service by a socket that allows it to be
    // shared; only while binding does this one allow that too, so that no other program shares the port after.
    ENetHost* host = enet_host_create(nullptr, static_cast<std::size_t>(_state->options.MaxPeers), ChannelCount, 0, 0);
    const bool named = address.port != 0;
    // The host was created without an address and so is not bound yet. The first step that fails
    // skips the rest; the host is then destroyed and set to null for the check below.
    if (host && ((named && enet_socket_set_option(host->socket, ENET_SOCKOPT_REUSEADDR, 1) != 0) ||
                 enet_socket_bind(host->socket, &address) != 0 ||
                 (named && enet_socket_set_option(host->socket, ENET_SOCKOPT_REUSEADDR, 0) != 0) ||
                 enet_socket_get_address(host->socket, &host->address) != 0)) {
        enet_host_destroy(std::exchange(host, nullptr));
    }
    if (!host) {
        throw std::runtime_error("The room service cannot listen on port " + std::to_string(_state->options.Port));
    }
    _state->host = host;
    // ENet drops packets whose checksum does not match, so clients have to use the same function.
    _state->host->checksum = enet_crc32;
    _running = true;
}

// Can be called twice or without a start. The lock is released before the join: the background
// thread needs it to see that _running changed, and holding it here would block both for good.
void RoomService::Stop() {
    {
        const std::scoped_lock guard(_lock);
        _running = false;
    }
    if (_thread.joinable()) {
        _thread.join();
    }
    const std::scoped_lock guard(_lock);
    if (_state->host) {
        // The links belong to the host, so the goodbyes go out before it is destroyed.
        for (const auto& [link, peer] : _state->peers) {
            enet_peer_disconnect_now(link, 0);
        }
        enet_host_destroy(_state->host);
        _state->host = nullptr;
        _state->peers.clear();
        _state->rooms.clear();
    }
}

int RoomService::Socket() const {
    const std::scoped_lock guard(_lock);
    return _state->host ? static_cast<int>(_state->host->socket) : -1;
}

// Asks the socket, since the options still say 0 when a free port was taken. Returns 0 while not
// started.
int RoomService::Port() const {
    const std::scoped_lock guard(_lock);
    if (!_state->host) {
        return 0;
    }
    ENetAddress address{};
    enet_socket_get_address(_state->host->socket, &address);
    return address.port;
}

// Handles the events at hand without waiting for more, as the timeout is 0, and holds the lock for
// the whole round.
void RoomService::Poll() {
    const std::scoped_lock guard(_lock);
    State& state = *_state;
    ENetEvent event;
    while (state.host && enet_host_service(state.host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // ENet reuses its peer slots, so a new connection on an old link has to start with a
            // fresh Peer that is not authenticated.
            state.peers[event.peer] = std::make_unique<Peer>(Peer{event.peer});
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            state.Forget(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            // The bytes and the flag are taken out before the packet is destroyed, as Handle needs
            // them afterwards.
            const std::vector<std::uint8_t> data(event.packet->data, event.packet->data + event.packet->dataLength);
            const bool reliable = (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
            enet_packet_destroy(event.packet);
            const auto it = state.peers.find(event.peer);
            if (it == state.peers.end()) {
                break;
            }
            try {
                state.Handle(*it->second, data, reliable);
            } catch (const BadRequest&) {
                state.Refuse(*it->second);
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    // Sends what this round queued now instead of on the next call.
    if (state.host) {
        enet_host_flush(state.host);
    }
}

// Start sets _running, so it is true before the thread first looks. No lock is held during the
// sleep, which gives other threads their turn.
void RoomService::RunInBackground() {
    Start();
    _thread = std::thread([this] {
        while (true) {
            {
                const std::scoped_lock guard(_lock);
                if (!_running) {
                    return;
                }
            }
            Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

std::vector<RoomService::RaisedEvent> RoomService::RaisedEvents() const {
    const std::scoped_lock guard(_lock);
    return _state->raised;
}

std::vector<std::int32_t> RoomService::Actors(const std::string& room) const {
    const std::scoped_lock guard(_lock);
    std::vector<std::int32_t> actors;
    if (const auto it = _state->rooms.find(room); it != _state->rooms.end()) {
        for (const auto& [actor, peer] : it->second.players) {
            actors.push_back(actor);
        }
    }
    return actors;
}

// Disconnecting at once raises no event on this side, so Forget is called by hand; the link is
// copied out because Forget destroys the peer. The flush tells the others in the room without
// waiting for the next round. An unknown room or actor is ignored.
void RoomService::CutConnection(const std::string& room, std::int32_t actor) {
    const std::scoped_lock guard(_lock);
    if (Peer* peer = _state->FindActor(room, actor)) {
        ENetPeer* link = peer->link;
        enet_peer_disconnect_now(link, ConnectionLost);
        _state->Forget(link);
        enet_host_flush(_state->host);
    }
}

// Leave changes rooms but not the peers map, so the loop stays valid; the entries go when ENet
// reports the disconnects.
void RoomService::RejectToken(const std::string& token) {
    const std::scoped_lock guard(_lock);
    _state->options.AcceptedTokens.erase(token);
    for (const auto& [link, peer] : _state->peers) {
        if (peer->authenticated && peer->token == token) {
            State::Send(*peer, Out(AuthFailed).Text("The token was taken back."));
            _state->Leave(*peer);
            peer->authenticated = false;
            enet_peer_disconnect_later(link, CustomAuthenticationFailed);
        }
    }
    enet_host_flush(_state->host);
}

} // namespace LocalServer
