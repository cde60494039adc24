/*
 * Carries messages over TCP for a client or for a server with up to 255 clients, driven by
 * scheduled updates instead of threads. A frame is one type byte, a four-byte length with the
 * lowest byte first, and the payload. Send builds the frame and queues it at each target
 * connection. An update reads what has arrived, feeds it to that connection's frame reader, which
 * calls back for each complete message, and tries again to empty the queue. Closing a connection
 * tells nobody by itself: a later step looks for closed connections and informs the delegates.
 * Callbacks may disconnect or stop, hence the local references and copies.
 */
#include "framework/network/tcp/tcp_socket_network.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/network/network_installer.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include <fmt/format.h>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace Tessaro::Network {

using Velder::Make;
using Velder::Ref;

namespace {

/// Sockets here are used without waiting, so one context serves them all.
asio::io_context& SocketContext() {
    // Nobody has to call run() on it, since no asynchronous operation is started here.
    static asio::io_context context;
    return context;
}

Base::Error SocketError(const boost::system::error_code& ec) {
    return Base::Error(ec.value(), ec.message());
}

} // namespace

/// One TCP connection, read and written without ever blocking: what the peer cannot take yet waits in a queue.
class TcpConnection {
public:
    explicit TcpConnection(tcp::socket socket) : _socket(std::move(socket)) {
        boost::system::error_code ec;
        // Without this, read_some and write_some would wait for the peer and hold up the whole
        // update.
        _socket.non_blocking(true, ec);
        // Turns off Nagle's algorithm, so a small frame leaves at once instead of waiting to be
        // joined with later ones.
        _socket.set_option(tcp::no_delay(true), ec);
    }

    bool IsOpen() const { return _socket.is_open() && !_closed; }
    // Set only when a socket call failed; empty after an orderly end or a close from this side.
    // Callers use it to tell whether there is an error to report.
    const boost::system::error_code& Failure() const { return _failure; }

    /// Appends what has arrived; false when the peer has closed the connection or it failed.
    bool ReadAvailable(std::vector<std::uint8_t>& into) {
        std::array<std::uint8_t, 4096> buffer;
        // Reads blocks of at most 4096 bytes until nothing is left, so 10000 waiting bytes take at
        // least three rounds. Bytes read before an end or a failure stay in the output, and the
        // caller can still process them although the result is false.
        while (IsOpen()) {
            boost::system::error_code ec;
            const std::size_t count = _socket.read_some(asio::buffer(buffer), ec);
            // Nothing more to read for now is the normal way out and leaves the connection open.
            if (ec == asio::error::would_block || ec == asio::error::try_again) {
                return true;
            }
            if (ec) {
                // End of stream is the peer's orderly close, so it is stored as no failure; other
                // codes are kept for the report.
                Fail(ec == asio::error::eof ? boost::system::error_code() : ec);
                return false;
            }
            into.insert(into.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        }
        return false;
    }

    void Write(std::span<const std::uint8_t> bytes) {
        // Bytes for a closed connection are dropped silently.
        if (!IsOpen()) {
            return;
        }
        // The stall clock starts when an empty queue is filled. Otherwise the quiet time before
        // this write would count as a stall.
        if (_queue.empty()) {
            _lastProgress = Clock::now();
        }
        _queue.insert(_queue.end(), bytes.begin(), bytes.end());
        Flush();
    }

    /// Hands the peer what it takes now; false when the connection failed meanwhile.
    bool Flush() {
        while (IsOpen() && !_queue.empty()) {
            boost::system::error_code ec;
            const std::size_t count = _socket.write_some(asio::buffer(_queue), ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) {
                return true;
            }
            if (ec) {
                Fail(ec);
                return false;
            }
            // The socket may take only a part: if 600 of 1000 bytes went out, the other 400 move
            // to the front and go next, which keeps the stream in order.
            _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(count));
            // Any progress restarts the stall clock, so a slow peer that keeps reading is not cut
            // off.
            _lastProgress = Clock::now();
        }
        return IsOpen();
    }

    /// Whether the connection is over: closed here, or by the peer, which this asks without taking any of its bytes.
    bool PeerHasClosed() {
        if (!IsOpen()) {
            return true;
        }
        std::uint8_t byte = 0;
        boost::system::error_code ec;
        // Peeking leaves the byte in the socket for ReadAvailable. While unread data precedes the
        // peer's close, that data is what shows here; the end is seen only once it has been read.
        _socket.receive(asio::buffer(&byte, 1), tcp::socket::message_peek, ec);
        if (ec == asio::error::eof) {
            // Makes IsOpen false, which DisconnectClient needs before it announces the end.
            Close();
            return true;
        }
        return false;
    }

    /// The peer has left bytes unread for longer than it may.
    bool Stalled(float timeoutSeconds) const {
        // An empty queue does not count as stalled, however long the connection has been idle.
        return !_queue.empty() && std::chrono::duration<float>(Clock::now() - _lastProgress).count() > timeoutSeconds;
    }

    void Close() {
        // Final for this object. Queued bytes are thrown away, so a caller that wants them sent
        // calls Flush first. Closing twice does no harm: the errors of shutdown and close go into
        // a local code and are ignored.
        _closed = true;
        _queue.clear();
        boost::system::error_code ec;
        _socket.shutdown(tcp::socket::shutdown_both, ec);
        _socket.close(ec);
    }

private:
    using Clock = std::chrono::steady_clock;

    void Fail(const boost::system::error_code& ec) {
        _failure = ec;
        Close();
    }

    tcp::socket _socket;
    // Bytes that Write accepted and the socket has not taken yet, oldest first.
    std::vector<std::uint8_t> _queue;
    Clock::time_point _lastProgress = Clock::now();
    boost::system::error_code _failure;
    bool _closed = false;
};

// The endpoint is kept beside the acceptor so that Start can open and bind again after Stop has
// closed the acceptor.
struct TcpSocketNetworkServer::Listener {
    tcp::endpoint endpoint;
    tcp::acceptor acceptor{SocketContext()};
};

// TcpSocketMessageReader

bool TcpSocketMessageReader::Receive(std::span<const std::uint8_t> bytes) {
    // A broken reader stays broken: after a bad length there is no telling where the next header
    // begins.
    if (_broken) {
        return false;
    }
    // Drops what the last call consumed and appends the new bytes. TCP keeps no message borders,
    // so a frame may be spread over several calls; its unfinished part waits in _header and
    // _payload.
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(_taken));
    _taken = 0;
    _pending.insert(_pending.end(), bytes.begin(), bytes.end());
    // One call may deliver several frames, or none. The handlers run inside this loop.
    while (_taken < _pending.size() && !_broken) {
        if (_headerFilled < sizeof(_header)) {
            // Takes only what the header still lacks: with 3 of its 5 bytes present and 10
            // pending, min(10, 2) = 2.
            const std::size_t take = std::min(_pending.size() - _taken, sizeof(_header) - _headerFilled);
            std::memcpy(_header + _headerFilled, _pending.data() + _taken, take);
            _headerFilled += take;
            _taken += take;
            if (_headerFilled < sizeof(_header)) {
                break;
            }
            _type = _header[0];
            // Bytes 2C 01 00 00 give 44 + 1 * 256 = 300. They are widened to unsigned before
            // shifting so that a high last byte does not run into a sign bit; a length with its
            // top bit set then turns negative and is refused below.
            _length = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(_header[1]) | static_cast<std::uint32_t>(_header[2]) << 8 |
                static_cast<std::uint32_t>(_header[3]) << 16 | static_cast<std::uint32_t>(_header[4]) << 24);
            // Checked before any payload is collected, so the buffer does not grow past the limit.
            // A length equal to the limit still passes.
            if (_length < 0 || _length > _maxMessageLength) {
                _broken = true;
                break;
            }
            // Needed because Deliver leaves the payload in place when nobody is subscribed.
            _payload.clear();
        }
        // Follows in the same pass as the header, so a frame of length 0 has nothing missing and
        // is delivered even if its header used up the last pending byte.
        const std::size_t missing = static_cast<std::size_t>(_length) - _payload.size();
        const std::size_t take = std::min(_pending.size() - _taken, missing);
        const auto from = _pending.begin() + static_cast<std::ptrdiff_t>(_taken);
        _payload.insert(_payload.end(), from, from + static_cast<std::ptrdiff_t>(take));
        _taken += take;
        if (_payload.size() == static_cast<std::size_t>(_length)) {
            Deliver();
        }
    }
    return !_broken;
}

void TcpSocketMessageReader::Deliver() {
    // Done first, so that the next byte starts a new header even when this frame is dropped for
    // want of a handler.
    _headerFilled = 0;
    if (!MessageReceived) {
        return;
    }
    NetworkMessageData header;
    header.MessageType = _type;
    // Id 0 is what the client side passes: its messages come from the server and name no sender.
    // On the server the id tells the receiver who sent the message.
    if (_clientId != 0) {
        header.ClientIds = NetworkMessageData::Ids({_clientId});
    }
    // The reader sees this frame's payload and nothing of the frames before it.
    IO::SystemBinaryReader reader(std::exchange(_payload, {}));
    // A copy: the receiver may disconnect, which unsubscribes while this call runs.
    const Handler handler = MessageReceived;
    handler(header, reader);
}

// TcpSocketNetworkMessage

TcpSocketNetworkMessage::TcpSocketNetworkMessage(const NetworkMessageData& data,
                                                 std::vector<std::shared_ptr<TcpConnection>> targets)
    : _data(data),
      _memStream(Make<IO::MemoryStream>()),
      _writer(Make<IO::SystemBinaryWriter>(_memStream)),
      _netStreams(std::move(targets)) {}

// The payload is gathered in memory until Send, because its length has to go out ahead of it.
Ref<IO::IWriter> TcpSocketNetworkMessage::Writer() {
    return _writer;
}

void TcpSocketNetworkMessage::Send() {
    const std::span<const std::uint8_t> payload = _memStream->GetBuffer();
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> frame;
    // Five more bytes for type and length: type 7 with 300 bytes of payload becomes 07 2C 01 00 00
    // and the payload, 305 bytes in all.
    frame.reserve(payload.size() + 5);
    frame.push_back(_data.MessageType);
    // Lowest byte first, the order in which TcpSocketMessageReader::Receive puts the length
    // together again.
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    for (const auto& stream : _netStreams) {
        // The frame is built once and copied into each queue. A target that has closed since the
        // message was created ignores it.
        stream->Write(frame);
    }
}

// TcpSocketNetworkClient

TcpSocketNetworkClient::TcpSocketNetworkClient(Ref<Utils::IUpdateScheduler> scheduler, std::string serverAddr,
                                               int serverPort)
    : _scheduler(std::move(scheduler)), _serverAddress(std::move(serverAddr)), _serverPort(serverPort) {}

// Closes the socket without telling the delegates.
TcpSocketNetworkClient::~TcpSocketNetworkClient() {
    if (_connection) {
        _connection->Close();
    }
}

std::uint8_t TcpSocketNetworkClient::ClientId() const {
    throw Velder::NotSupportedException("A TCP client does not know its id.");
}

// Resolves and connects synchronously, so the call may block, and it throws when either step
// fails. Success is not announced here: the next Update finds the open connection and tells the
// delegates.
void TcpSocketNetworkClient::Connect() {
    _connecting = true;
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
    boost::system::error_code ec;
    tcp::resolver resolver(SocketContext());
    const auto endpoints = resolver.resolve(_serverAddress, std::to_string(_serverPort), ec);
    tcp::socket socket(SocketContext());
    if (!ec) {
        // Tries the resolved endpoints in turn until one accepts.
        asio::connect(socket, endpoints, ec);
    }
    if (ec) {
        throw Velder::IOException("Cannot connect to " + _serverAddress + ":" + std::to_string(_serverPort) + ": " +
                                  ec.message());
    }
    // The socket blocks up to this point; the constructor of TcpConnection switches it to
    // non-blocking.
    _connection = std::make_shared<TcpConnection>(std::move(socket));
}

void TcpSocketNetworkClient::Disconnect() {
    OnDisconnected();
}

void TcpSocketNetworkClient::AddDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.Register(dlg, *this);
}

void TcpSocketNetworkClient::RemoveDelegate(const Ref<INetworkClientDelegate>& dlg) {
    _delegates.Remove(dlg);
}

Ref<INetworkMessage> TcpSocketNetworkClient::CreateMessage(const NetworkMessageData& data) {
    std::vector<std::shared_ptr<TcpConnection>> targets;
    // Without a connection the message has no target and reaches nobody. The target is fixed now,
    // so a message kept over a reconnect still belongs to the old connection.
    if (_connection) {
        targets.push_back(_connection);
    }
    return Make<TcpSocketNetworkMessage>(data, std::move(targets));
}

void TcpSocketNetworkClient::Update() {
    // A callback below may drop the last outside reference to this client.
    const Ref<TcpSocketNetworkClient> self(this);
    // The order matters: a connection is announced before its first message, and one that ended
    // while reading is announced in the same update, after its last messages.
    ConnectClient();
    ReceiveServerMessages();
    DisconnectClient();
}

void TcpSocketNetworkClient::ConnectClient() {
    if (!_connecting || !_connection || !_connection->IsOpen()) {
        return;
    }
    // Both flags change before the callback, so a delegate that disconnects from within it finds a
    // connected client and the end is announced as well.
    _connecting = false;
    _connected = true;
    _delegates.Notify([](auto& dlg) { dlg.OnClientConnected(); });
    // ReceiveServerMessages uses the reader without checking that it exists, so it has to be made
    // in this step. A fresh one also forgets any half frame of an earlier connection.
    _socketMessageReader = Make<TcpSocketMessageReader>(0, Limits.MaxMessageLength);
    _socketMessageReader->MessageReceived = [this](const NetworkMessageData& data, IO::IReader& reader) {
        OnServerMessageReceived(data, reader);
    };
}

void TcpSocketNetworkClient::ReceiveServerMessages() {
    if (!_connected || !_connection) {
        return;
    }
    std::vector<std::uint8_t> bytes;
    // The result is not needed: a failed read has closed the connection, which DisconnectClient
    // notices after the bytes that came before have been handled.
    _connection->ReadAvailable(bytes);
    // Held locally because a message handler may call Dispose, which clears _connection.
    const std::shared_ptr<TcpConnection> connection = _connection;
    if (!_socketMessageReader->Receive(bytes)) {
        _delegates.ReportError(
            Base::Error(fmt::format("The server sent a message of {} bytes.", _socketMessageReader->Length())));
        // Closes without setting a failure, so DisconnectClient does not report a second error.
        connection->Close();
    }
    if (connection->IsOpen() && (!connection->Flush() || connection->Stalled(Limits.WriteTimeout))) {
        // A failed flush has left its code in Failure, which DisconnectClient reports; only a
        // stall needs a message of its own.
        if (!connection->Failure()) {
            _delegates.ReportError(Base::Error("The server has stopped reading."));
        }
        connection->Close();
    }
}

void TcpSocketNetworkClient::DisconnectClient() {
    if (!_connected || !_connection || _connection->IsOpen()) {
        return;
    }
    if (_connection->Failure()) {
        _delegates.ReportError(SocketError(_connection->Failure()));
    }
    OnDisconnected();
}

void TcpSocketNetworkClient::OnDisconnected() {
    // A connection that stands but has not been announced yet ends like an announced one; a second call, or one after
    // a failed attempt, tells nobody anything.
    const bool hadConnection = _connected || (_connecting && _connection);
    // Cleared before the delegates are told, so a Disconnect from within a callback finds nothing
    // left to announce.
    _connected = false;
    _connecting = false;
    if (_connection) {
        _connection->Close();
    }
    if (_socketMessageReader) {
        // Deliver looks at this handler for each frame, so frames still waiting in a running
        // Receive are no longer passed on.
        _socketMessageReader->MessageReceived = nullptr;
    }
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    if (hadConnection) {
        _delegates.Notify([](auto& dlg) { dlg.OnClientDisconnected(); });
    }
}

void TcpSocketNetworkClient::OnServerMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    // The delegates learn of the header only; the payload is left for the receiver to read.
    _delegates.Notify([&](auto& dlg) { dlg.OnMessageReceived(data); });
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        receiver->OnMessageReceived(data, reader);
    }
}

void TcpSocketNetworkClient::Dispose() {
    // A connection that the server has closed meanwhile is reported, as the next update would have.
    if (_connected && _connection && _connection->PeerHasClosed()) {
        DisconnectClient();
    }
    if (_connection) {
        _connection->Close();
    }
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    // Comes after the report above, which still needs the delegates.
    _delegates.Clear();
    _connection = nullptr;
    _receiver = nullptr;
}

// TcpSocketNetworkServer

TcpSocketNetworkServer::TcpSocketNetworkServer(Ref<Utils::IUpdateScheduler> updateScheduler, std::string serverAddr,
                                               int port)
    : _updateScheduler(std::move(updateScheduler)), _listener(std::make_unique<Listener>()) {
    boost::system::error_code ec;
    // Accepts numeric addresses only and looks up no names. Port 0 passes the check below: the
    // system then picks a port when binding, and LocalPort tells which.
    const auto address = asio::ip::make_address(serverAddr, ec);
    if (ec || port < 0 || port > 65535) {
        throw Velder::ArgumentException("A TCP server listens on a numeric address and a port: " + serverAddr + ":" +
                                        std::to_string(port));
    }
    _listener->endpoint = tcp::endpoint(address, static_cast<unsigned short>(port));
}

TcpSocketNetworkServer::~TcpSocketNetworkServer() {
    for (const auto& client : _connectedDataClients) {
        client.TcpClient->Close();
    }
}

// Opens, binds and listens, each step depending on the one before. A failure is reported to the
// delegates instead of being thrown, and leaves the server stopped.
void TcpSocketNetworkServer::Start() {
    if (_running) {
        return;
    }
    boost::system::error_code ec;
    auto& acceptor = _listener->acceptor;
    acceptor.open(_listener->endpoint.protocol(), ec);
    if (!ec) {
        // Asks that the port may be bound again while connections of an earlier run still linger
        // in the system.
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        acceptor.bind(_listener->endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    }
    if (!ec) {
        // ConnectClients accepts until nobody is waiting, and that last call must return at once
        // instead of blocking the update.
        acceptor.non_blocking(true, ec);
    }
    if (ec) {
        boost::system::error_code ignored;
        // A later Start has to open the acceptor again, which fails on one that is still open.
        acceptor.close(ignored);
        _delegates.ReportError(Base::Error(ec.value(),
                                           "Cannot listen on " + _listener->endpoint.address().to_string() + ":" +
                                               std::to_string(_listener->endpoint.port()),
                                           ec.message()));
        return;
    }
    // Set before the callbacks, so the delegates see a running server.
    _running = true;
    _delegates.Notify([](auto& dlg) { dlg.OnServerStarted(); });
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void TcpSocketNetworkServer::Stop() {
    if (!_running) {
        return;
    }
    // Cleared first, so a Stop from within a callback returns at once, and the loops in
    // ConnectClients and ReceiveClientData end.
    _running = false;
    // A restarted server starts from an empty list: these connections are closed for good.
    const std::vector<ClientData> clients = std::exchange(_connectedDataClients, {});
    for (const auto& client : clients) {
        // Keeps a reader that is in the middle of Receive from delivering further frames to a
        // stopped server.
        client.Reader->MessageReceived = nullptr;
        _delegates.Notify([&](auto& dlg) { dlg.OnClientDisconnected(client.Id); });
        // One last try for the queued bytes; what the socket does not take immediately is
        // discarded by Close.
        client.TcpClient->Flush();
        client.TcpClient->Close();
    }
    _delegates.Notify([](auto& dlg) { dlg.OnServerStopped(); });
    boost::system::error_code ec;
    _listener->acceptor.close(ec);
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
}

void TcpSocketNetworkServer::Fail(const Base::Error& err) {
    _delegates.ReportError(err);
}

void TcpSocketNetworkServer::AddDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _delegates.Register(dlg, _running);
}

void TcpSocketNetworkServer::RemoveDelegate(const Ref<INetworkServerDelegate>& dlg) {
    _delegates.Remove(dlg);
}

int TcpSocketNetworkServer::GetTimestamp() const {
    return SocketTimestamp();
}

int TcpSocketNetworkServer::LocalPort() const {
    boost::system::error_code ec;
    // A closed acceptor has no local endpoint, which gives 0 before Start and after Stop.
    const auto endpoint = _listener->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

void TcpSocketNetworkServer::Dispose() {
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    _updateScheduler = nullptr;
    // Unlike Stop, this ends in silence: the delegates go first, so closing the clients below is
    // announced to nobody, and queued bytes are not flushed.
    _delegates.Clear();
    _receiver = nullptr;
    for (const auto& client : _connectedDataClients) {
        client.Reader->MessageReceived = nullptr;
        client.TcpClient->Close();
    }
    _connectedDataClients.clear();
    boost::system::error_code ec;
    _listener->acceptor.close(ec);
}

Ref<INetworkMessage> TcpSocketNetworkServer::CreateMessage(const NetworkMessageData& data) {
    // A missing list and an empty one both mean all clients. Testing this first also keeps the
    // search below from reading a list that is not there.
    const bool everyone = !data.ClientIds || data.ClientIds->empty();
    std::vector<std::shared_ptr<TcpConnection>> targets;
    for (const auto& client : _connectedDataClients) {
        if (everyone || std::ranges::find(*data.ClientIds, client.Id) != data.ClientIds->end()) {
            // The recipients are settled now: a client that connects before Send is not included,
            // and an id without a client matches nobody.
            targets.push_back(client.TcpClient);
        }
    }
    return Make<TcpSocketNetworkMessage>(data, std::move(targets));
}

void TcpSocketNetworkServer::Update() {
    const Ref<TcpSocketNetworkServer> self(this);
    // Newcomers come first, so bytes they have already sent are read in this update. Connections
    // that closed since the last update are then removed before reading.
    ConnectClients();
    DisconnectClients();
    ReceiveClientData();
}

std::optional<std::uint8_t> TcpSocketNetworkServer::NextFreeId() {
    // 255 tries cover the ids 1 to 255 once each; the step after 255 skips 0, which the reader
    // takes to mean no sender id. The search goes on from the last id given, so a freed one is not
    // reused at once: with 1, 2 and 3 given out and 2 gone, the next is 4.
    for (int tries = 0; tries < 255; ++tries) {
        const std::uint8_t id = _nextClientID;
        _nextClientID = _nextClientID == 255 ? 1 : static_cast<std::uint8_t>(_nextClientID + 1);
        const bool taken =
            std::ranges::any_of(_connectedDataClients, [id](const ClientData& client) { return client.Id == id; });
        if (!taken) {
            return id;
        }
    }
    return std::nullopt;
}

void TcpSocketNetworkServer::ConnectClients() {
    // Takes in everyone who is waiting, and ends early if a delegate stops the server from its
    // callback.
    while (_running) {
        boost::system::error_code ec;
        tcp::socket socket = _listener->acceptor.accept(ec);
        if (ec) {
            // These two codes only say that nobody else is waiting; other errors are reported, and
            // the server goes on running.
            if (ec != asio::error::would_block && ec != asio::error::try_again) {
                _delegates.ReportError(SocketError(ec));
            }
            return;
        }
        auto connection = std::make_shared<TcpConnection>(std::move(socket));
        const std::optional<std::uint8_t> id = NextFreeId();
        if (!id) {
            // Every id is taken by a live client: the newcomer is turned away before anyone hears of it.
            connection->Close();
            _delegates.ReportError(Base::Error("A client was refused: 255 clients are connected."));
            continue;
        }
        // Each client has a reader of its own, since half-received frames of different clients
        // must not mix. The id given here marks its messages.
        auto reader = Make<TcpSocketMessageReader>(*id, Limits.MaxMessageLength);
        reader->MessageReceived = [this](const NetworkMessageData& data, IO::IReader& payload) {
            OnClientMessageReceived(data, payload);
        };
        // Listed before the delegates are told, so a message created inside OnClientConnected
        // already reaches this client.
        _connectedDataClients.push_back(ClientData{connection, *id, reader});
        _delegates.Notify([&](auto& dlg) { dlg.OnClientConnected(*id); });
    }
}

void TcpSocketNetworkServer::DisconnectClients() {
    // Runs backwards because erasing an entry shifts only those behind it, which have been
    // visited.
    for (std::size_t i = _connectedDataClients.size(); i-- > 0;) {
        // A copy, since the entry is erased before the delegates are told its id.
        const ClientData client = _connectedDataClients[i];
        if (client.TcpClient->IsOpen()) {
            continue;
        }
        client.Reader->MessageReceived = nullptr;
        // Removed before the callback, so a message created there for all clients no longer
        // targets this one.
        _connectedDataClients.erase(_connectedDataClients.begin() + static_cast<std::ptrdiff_t>(i));
        _delegates.Notify([&](auto& dlg) { dlg.OnClientDisconnected(client.Id); });
    }
}

void TcpSocketNetworkServer::ReceiveClientData() {
    std::vector<std::uint8_t> bytes;
    // Walks a copy, because a message handler may stop the server, which empties the list. The
    // copied entries also keep the connections and readers alive for the loop.
    for (const ClientData& client : std::vector(_connectedDataClients)) {
        if (!_running) {
            return;
        }
        bytes.clear();
        // The result is left unused on purpose: bytes that came before an end are still delivered,
        // and the last step removes the closed client.
        client.TcpClient->ReadAvailable(bytes);
        if (!client.Reader->Receive(bytes)) {
            // The stream cannot be followed past a length like this; only this client pays for it.
            _delegates.ReportError(
                Base::Error(fmt::format("Client {} sent a message of {} bytes.", client.Id, client.Reader->Length())));
            client.TcpClient->Close();
        } else if (client.TcpClient->IsOpen() &&
                   (!client.TcpClient->Flush() || client.TcpClient->Stalled(Limits.WriteTimeout))) {
            // Only a stall gets this message; after a failed flush the connection is already
            // closed and its failure recorded.
            if (!client.TcpClient->Failure()) {
                _delegates.ReportError(Base::Error(fmt::format("Client {} has stopped reading.", client.Id)));
            }
            client.TcpClient->Close();
        }
    }
    // Whoever was cut off above is announced in this same update.
    DisconnectClients();
}

void TcpSocketNetworkServer::OnClientMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    // The header goes to the delegates first, then the payload to the receiver. A receiver that
    // registers another one during the call stays alive through the local reference.
    _delegates.Notify([&](auto& dlg) { dlg.OnMessageReceived(data); });
    if (const Ref<INetworkMessageReceiver> receiver = _receiver) {
        receiver->OnMessageReceived(data, reader);
    }
}

// Factories and installer

void TcpSocketNetworkConfig::Describe(Velder::TypeBuilder<TcpSocketNetworkConfig>& type) {
    type.Field("ServerAddress", &TcpSocketNetworkConfig::ServerAddress);
    type.Field("ServerPort", &TcpSocketNetworkConfig::ServerPort);
}

void TcpSocketNetworkInstaller::SettingsData::Describe(Velder::TypeBuilder<SettingsData>& type) {
    type.Field("Config", &SettingsData::Config);
}

void TcpSocketNetworkInstaller::Describe(Velder::TypeBuilder<TcpSocketNetworkInstaller>& type) {
    type.Field("Settings", &TcpSocketNetworkInstaller::Settings);
}
VELDER_REGISTER(TcpSocketNetworkInstaller);

Ref<TcpSocketNetworkClient> TcpSocketNetworkClientFactory::DoCreate() {
    // The client is made unconnected; whoever asked for it calls Connect.
    return Make<TcpSocketNetworkClient>(_scheduler, _config.ServerAddress, _config.ServerPort);
}

Ref<TcpSocketNetworkServer> TcpSocketNetworkServerFactory::DoCreate() {
    // A name instead of a numeric address, or a port out of range, throws here, when the server is
    // made, and not at installation.
    return Make<TcpSocketNetworkServer>(_scheduler, _config.ServerAddress, _config.ServerPort);
}

void TcpSocketNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // Both factories get the same configuration, so a client connects to the address and port that
    // the server listens on.
    BindScheduledNetworkFactories<TcpSocketNetworkServerFactory, TcpSocketNetworkClientFactory>(container,
                                                                                                Settings.Config);
}

} // namespace Tessaro::Network
