/*
 * Wraps a WebSocketLink, which works on its own thread, in a C interface that the main thread
 * polls. The link's handlers store messages, the latest error and the count of unanswered pings in
 * a NativeSocket under its mutex, and the exported functions cast their handle back to that socket
 * to read them out. The proxy and the verbose flag are shared by all sockets. A caller creates a
 * socket, adds endpoints and protocols, connects, polls, and finally destroys it. At load the
 * functions register themselves with NativeModule, where they are found by name.
 */
#include "framework/realtime/native/tq_velder_websockets.h"

#include "framework/realtime/link/websocket_link.h"
#include "framework/realtime/native/native_module.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

namespace Tessaro::Connection {
namespace {

/// Pings that may go unanswered before the socket gives up on its peer.
constexpr int MaxUnansweredPings = 3;
// Reported through the same field as the link's failure kinds, which are cast to int, so it has to
// differ from those for the poller to tell them apart.
constexpr std::int32_t MaxPingsError = 4;

struct ProcessSettings {
    std::mutex mutex;
    WebSocketProxy proxy;
    bool verbose = false;
};

ProcessSettings& Settings() {
    static ProcessSettings settings;
    return settings;
}

// Copies the flag under the lock and prints after releasing it, so a slow stderr does not hold up
// other threads that need the settings.
void Trace(const std::string& text) {
    bool verbose = false;
    {
        ProcessSettings& settings = Settings();
        const std::scoped_lock lock(settings.mutex);
        verbose = settings.verbose;
    }
    if (verbose) {
        std::fprintf(stderr, "websocket: %s\n", text.c_str());
    }
}

/// One socket: what its link reports is kept here, under a lock, until the main thread polls it.
class NativeSocket {
public:
    std::vector<WebSocketEndpoint> endpoints;
    std::vector<std::string> protocols;

    void Connect() {
        {
            const std::scoped_lock lock(_mutex);
            // An error belongs to the connection that had it; a new attempt starts clean.
            _errorCode = 0;
            _errorText.clear();
            // Without this, a count of 3 left by the old connection would make the first ping of
            // the new one close it.
            _unansweredPings = 0;
        }
        // Built at the first Connect from the lists as they stand then, so endpoints and protocols
        // have to be added before it. Later connects reuse the same link.
        if (!_link) {
            _link = std::make_unique<WebSocketLink>(endpoints, protocols, Handlers());
        }
        {
            // The proxy is handed over at each Connect, so a change made through
            // TQVelderWebSocketSetProxy reaches an existing socket when it next connects.
            ProcessSettings& settings = Settings();
            const std::scoped_lock lock(settings.mutex);
            _link->SetProxy(settings.proxy);
        }
        _link->Connect();
        _connectUnseen = true;
    }

    void Disconnect() {
        if (_link) {
            _link->Close();
        }
    }

    void Update() {
        // Closes a socket that has been in standby for longer than the time-out; 0, the default,
        // turns this off. With 30 seconds, the first Update after that time closes the link, and
        // clearing _standby makes it happen once. If ComeBack runs before that Update, the socket
        // stays open however long the standby lasted.
        if (_standby && _standbyTimeout > 0 &&
            Clock::now() - _standbySince > std::chrono::duration<float>(_standbyTimeout)) {
            _standby = false;
            Disconnect();
        }
    }

    WebSocketLink::State State() const { return _link ? _link->CurrentState() : WebSocketLink::State::Closed; }

    /// The state as the poller sees it. A connection that opens (or fails) before the next poll still shows as
    /// connecting once: a poller that last saw the socket open must see it leave that state to notice the new
    /// opening.
    WebSocketLink::State PolledState() {
        const WebSocketLink::State state = State();
        // The exchange reads and clears the flag in one step, so only the first poll after Connect
        // is altered. When a socket drops and reopens between two polls, the poller gets the codes
        // 3, 2, 3 rather than 3, 3. Closing is passed on as it is, and uses up the flag too.
        if (std::exchange(_connectUnseen, false) && state != WebSocketLink::State::Closing) {
            return WebSocketLink::State::Connecting;
        }
        return state;
    }
    int ConnectedIndex() const { return _link ? _link->ConnectedIndex() : -1; }
    bool InStandby() const { return _standby; }

    void Send(std::string text) {
        // Before the first Connect there is no link, and the text is dropped without an error.
        if (_link) {
            _link->Send(std::move(text));
        }
    }

    void Ping() {
        // A ping asked for while the socket is not open is neither sent nor counted.
        if (!_link || _link->CurrentState() != WebSocketLink::State::Open) {
            return;
        }
        bool tooMany = false;
        {
            const std::scoped_lock lock(_mutex);
            // Counts before sending: the first three pings raise the count to 1, 2 and 3 and go
            // out; a fourth without a pong in between makes it 4, which sets the error and closes
            // the link instead.
            tooMany = ++_unansweredPings > MaxUnansweredPings;
            if (tooMany) {
                SetError(MaxPingsError,
                         "The server answered none of the last " + std::to_string(MaxUnansweredPings) + " pings.");
            }
        }
        // The link is called after the lock is released, because its handlers take the same mutex,
        // which is not recursive.
        if (tooMany) {
            _link->Close();
        } else {
            _link->Ping();
        }
    }

    void GoBackground() {
        // Going to the background again while in standby restarts the waiting time.
        _standby = true;
        _standbySince = Clock::now();
    }
    void ComeBack() { _standby = false; }
    void SetStandbyTimeout(float seconds) { _standbyTimeout = seconds; }

    /// Length of the oldest message; 0 when none.
    std::int32_t MessageLength() {
        const std::scoped_lock lock(_mutex);
        return _messages.empty() ? 0 : static_cast<std::int32_t>(_messages.front().size());
    }

    // Copies the bytes of the oldest message without a terminator. The link's thread only appends,
    // so with a single poller the front message is still the one that MessageLength measured for
    // the buffer.
    bool TakeMessage(std::uint8_t* buffer) {
        const std::scoped_lock lock(_mutex);
        if (_messages.empty()) {
            return false;
        }
        std::memcpy(buffer, _messages.front().data(), _messages.front().size());
        _messages.pop_front();
        return true;
    }

    std::int32_t ErrorCode() {
        const std::scoped_lock lock(_mutex);
        // 0 means no error. Reading does not clear the code; it stays until the next Connect or a
        // newer error.
        return _errorCode;
    }

    /// The length of the current error text, which is what the next copy may write at most: the link's thread
    /// can replace the text between the two calls.
    std::int32_t AnnounceErrorLength() {
        const std::scoped_lock lock(_mutex);
        _announcedErrorLength = _errorText.size();
        return static_cast<std::int32_t>(_announcedErrorLength);
    }

    void CopyErrorText(std::uint8_t* buffer) {
        const std::scoped_lock lock(_mutex);
        // If 40 bytes were announced and a text of 60 has replaced the old one, 40 are copied; if
        // the new text has 25, only those are written and the rest of the buffer is left as it
        // was.
        std::memcpy(buffer, _errorText.data(), std::min(_errorText.size(), _announcedErrorLength));
    }

private:
    using Clock = std::chrono::steady_clock;

    WebSocketLink::Handlers Handlers() {
        WebSocketLink::Handlers handlers;
        handlers.Opened = [](int index) { Trace("open on endpoint " + std::to_string(index)); };
        handlers.Message = [this](std::string text) {
            // A length of 0 means "no message" to the poller, so an empty frame is nothing to deliver.
            if (text.empty()) {
                return;
            }
            const std::scoped_lock lock(_mutex);
            _messages.push_back(std::move(text));
        };
        handlers.Failed = [this](WebSocketLink::Failure kind, std::string text) {
            // Traced before the text is moved away below, and before locking, so the settings
            // mutex is not taken while _mutex is held.
            Trace(text);
            const std::scoped_lock lock(_mutex);
            SetError(static_cast<std::int32_t>(kind), std::move(text));
        };
        handlers.Closed = [] { Trace("closed"); };
        handlers.Pong = [this] {
            const std::scoped_lock lock(_mutex);
            // One pong clears the whole count, whichever ping it answers.
            _unansweredPings = 0;
        };
        return handlers;
    }

    // The caller must hold _mutex, as Ping and the Failed handler do. A newer error replaces the
    // older one.
    void SetError(std::int32_t code, std::string text) {
        _errorCode = code;
        _errorText = std::move(text);
    }

    // Guards the messages, the error fields and the ping count. The standby fields and
    // _connectUnseen are outside it, so the calls that use them belong on the one polling thread.
    std::mutex _mutex;
    std::deque<std::string> _messages;
    std::int32_t _errorCode = 0;
    std::string _errorText;
    std::size_t _announcedErrorLength = 0;
    int _unansweredPings = 0;
    bool _standby = false;
    bool _connectUnseen = false;
    float _standbyTimeout = 0;
    Clock::time_point _standbySince;
    // Last, so that its thread has stopped before anything it reports into goes.
    std::unique_ptr<WebSocketLink> _link;
};

NativeSocket& Socket(void* handle) {
    return *static_cast<NativeSocket*>(handle);
}

// These numbers are what the poller sees; spelling them out keeps them fixed even if the
// enumerators are reordered.
std::int32_t StateCode(WebSocketLink::State state) {
    switch (state) {
    case WebSocketLink::State::Closed:
        return 0;
    case WebSocketLink::State::Closing:
        return 1;
    case WebSocketLink::State::Connecting:
        return 2;
    case WebSocketLink::State::Open:
        return 3;
    }
    return 0;
}

} // namespace
} // namespace Tessaro::Connection

using Tessaro::Connection::NativeSocket;
using Tessaro::Connection::Socket;
using Tessaro::Connection::WebSocketLink;

extern "C" {

void* TQVelderWebSocketsCreate() {
    // The caller owns the socket and gives it back through TQVelderWebSocketDestroy.
    return new NativeSocket();
}

void TQVelderWebSocketAddUrl(void* handle, const char* scheme, const char* host, const char* pathAndQuery,
                             std::int32_t port) {
    Socket(handle).endpoints.push_back({scheme, host, pathAndQuery, port});
}

void TQVelderWebSocketAddProtocol(void* handle, const char* protocol) {
    Socket(handle).protocols.emplace_back(protocol);
}

void TQVelderWebSocketConnect(void* handle) {
    Socket(handle).Connect();
}

void TQVelderWebSocketDisconnect(void* handle) {
    Socket(handle).Disconnect();
}

void* TQVelderWebSocketDestroy(void* handle) {
    delete static_cast<NativeSocket*>(handle);
    // Returns null so that the caller can overwrite its handle with the result; the old handle
    // must not be used again.
    return nullptr;
}

void TQVelderWebSocketUpdate(void* handle) {
    Socket(handle).Update();
}

std::int32_t TQVelderWebSocketGetState(void* handle) {
    // The one query that uses up the pending "connecting" report. The two below ask the link
    // directly, so just after a quick connect this may give 2 while TQVelderWebSocketIsConnected
    // already gives 1.
    return Tessaro::Connection::StateCode(Socket(handle).PolledState());
}

std::int32_t TQVelderWebSocketIsConnected(void* handle) {
    return Socket(handle).State() == WebSocketLink::State::Open;
}

std::int32_t TQVelderWebSocketIsConnecting(void* handle) {
    return Socket(handle).State() == WebSocketLink::State::Connecting;
}

std::int32_t TQVelderWebSocketInStandby(void* handle) {
    return Socket(handle).InStandby();
}

std::int32_t TQVelderWebSocketGetMessageLength(void* handle) {
    return Socket(handle).MessageLength();
}

std::int32_t TQVelderWebSocketGetMessage(void* handle, std::uint8_t* buffer) {
    // Gives 1 when a message was copied and 0, with the buffer untouched, when none was waiting.
    return Socket(handle).TakeMessage(buffer);
}

void TQVelderWebSocketSend(void* handle, const char* text) {
    Socket(handle).Send(text);
}

void TQVelderWebSocketPing(void* handle) {
    Socket(handle).Ping();
}

std::int32_t TQVelderWebSocketGetErrorCode(void* handle) {
    return Socket(handle).ErrorCode();
}

std::int32_t TQVelderWebSocketGetErrorLenght(void* handle) {
    // Has to precede TQVelderWebSocketGetError: the length recorded here limits that copy, and
    // starts as 0, so without this call nothing would be written.
    return Socket(handle).AnnounceErrorLength();
}

std::int32_t TQVelderWebSocketGetError(void* handle, std::uint8_t* buffer) {
    Socket(handle).CopyErrorText(buffer);
    return 1;
}

std::int32_t TQVelderWebSocketGetConnectedUrlIndex(void* handle) {
    return Socket(handle).ConnectedIndex();
}

void TQVelderWebSocketOnWillGoBackground(void* handle) {
    Socket(handle).GoBackground();
}

void TQVelderWebSocketOnWasOnBackground(void* handle) {
    Socket(handle).ComeBack();
}

void TQVelderWebSocketSetProxy(const char* host, std::int32_t port) {
    auto& settings = Tessaro::Connection::Settings();
    const std::scoped_lock lock(settings.mutex);
    settings.proxy = {host, port};
}

std::int32_t TQVelderWebSocketSetVerbose(std::int32_t flag) {
    auto& settings = Tessaro::Connection::Settings();
    const std::scoped_lock lock(settings.mutex);
    settings.verbose = flag != 0;
    return 1;
}

void TQVelderWebSocketSetStandbyTimeout(void* handle, float seconds) {
    Socket(handle).SetStandbyTimeout(seconds);
}

} // extern "C"

namespace {

using Tessaro::Connection::NativeModule;

template <class F>
NativeModule::EntryPoint Entry(F function) {
    // Gives functions of different signatures one pointer type for the table; a caller must cast
    // back to the real signature before calling.
    return reinterpret_cast<NativeModule::EntryPoint>(function);
}

/// The module announces its entry points as it loads, as a native library would export them.
[[maybe_unused]] const bool Registered = [] {
    constexpr const char* Module = "tq_velder_websockets";
// The function's own name becomes its lookup key, so renaming one also changes what
// NativeModule::Find must be asked for, and a function left out of this list cannot be found.
#define TQ_VELDER_ENTRY(name) NativeModule::Register(Module, #name, Entry(&name))
    TQ_VELDER_ENTRY(TQVelderWebSocketsCreate);
    TQ_VELDER_ENTRY(TQVelderWebSocketAddUrl);
    TQ_VELDER_ENTRY(TQVelderWebSocketAddProtocol);
    TQ_VELDER_ENTRY(TQVelderWebSocketConnect);
    TQ_VELDER_ENTRY(TQVelderWebSocketDisconnect);
    TQ_VELDER_ENTRY(TQVelderWebSocketDestroy);
    TQ_VELDER_ENTRY(TQVelderWebSocketUpdate);
    TQ_VELDER_ENTRY(TQVelderWebSocketGetState);
    TQ_VELDER_ENTRY(TQVelderWebSocketIsConnected);
    TQ_VELDER_ENTRY(TQVelderWebSocketIsConnecting);
    TQ_VELDER_ENTRY(TQVelderWebSocketInStandby);
    TQ_VELDER_ENTRY(TQVelderWebSocketGetMessageLength);
    TQ_VELDER_ENTRY(TQVelderWebSocketGetMessage);
    TQ_VELDER_ENTRY(TQVelderWebSocketSend);
    TQ_VELDER_ENTRY(TQVelderWebSocketPing);
    TQ_VELDER_ENTRY(TQVelderWebSocketGetErrorCode);
    TQ_VELDER_ENTRY(TQVelderWebSocketGetErrorLenght);
    TQ_VELDER_ENTRY(TQVelderWebSocketGetError);
    TQ_VELDER_ENTRY(TQVelderWebSocketGetConnectedUrlIndex);
    TQ_VELDER_ENTRY(TQVelderWebSocketOnWillGoBackground);
    TQ_VELDER_ENTRY(TQVelderWebSocketOnWasOnBackground);
    TQ_VELDER_ENTRY(TQVelderWebSocketSetProxy);
    TQ_VELDER_ENTRY(TQVelderWebSocketSetVerbose);
    TQ_VELDER_ENTRY(TQVelderWebSocketSetStandbyTimeout);
#undef TQ_VELDER_ENTRY
    return true;
}();

} // namespace
