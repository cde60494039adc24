/*
 * Wraps one socket of the native module, whose functions are looked up by name on first use. The
 * constructor creates the native handle and gives it the URLs and protocols. After Connect, Update
 * has to be called regularly, since it drives the module and turns what it finds into the three
 * events. State changes are found by comparison with the last state seen. After Dispose the handle
 * is null, and calls that need it throw.
 */
#include "framework/realtime/websocket/web_socket.h"

#include "engine/core/exception.h"
#include "framework/realtime/link/websocket_link.h"
#include "framework/realtime/native/native_module.h"
#include "framework/realtime/native/tq_velder_websockets.h"

namespace Tessaro::Connection {
namespace {

/// The module's entry point, looked up on first use.
template <auto Function>
auto Native(const char* name) {
    using Pointer = decltype(Function);
    // Each entry point gets its own instance of the template and so its own static, which is why
    // one lookup is enough. A null result is kept too, so a missing entry point throws again on
    // later calls without a new search.
    static const Pointer found = reinterpret_cast<Pointer>(NativeModule::Find(WebSocket::PluginModuleName, name));
    if (!found) {
        throw Velder::NotSupportedException(std::string("The native module ") + WebSocket::PluginModuleName +
                                            " has no entry point " + name);
    }
    return found;
}

// One identifier gives both the signature and the name looked up, so the two cannot drift apart.
#define TQ_NATIVE(name) Native<&name>(#name)

// The buffer is sized from a length asked for beforehand, so the length and the copy must belong
// to the same handle and the same text.
std::string ReadText(void* handle, std::int32_t length, std::int32_t (*copy)(void*, std::uint8_t*)) {
    if (length < 1) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    copy(handle, reinterpret_cast<std::uint8_t*>(text.data()));
    return text;
}

WebSocketEndpoint ParseAbsolute(const std::string& url) {
    const std::optional<WebSocketEndpoint> endpoint = WebSocketEndpoint::Parse(url);
    if (!endpoint) {
        throw Velder::FormatException("Not an absolute URI: " + url);
    }
    return *endpoint;
}

} // namespace

void WebSocket::SetVerbose(bool verbose) {
    TQ_NATIVE(TQVelderWebSocketSetVerbose)(verbose ? 1 : 0);
}

WebSocket::WebSocket(std::vector<std::string> urls, const std::vector<std::string>& protocols)
    : _urls(std::move(urls)) {
    _nativeSocket = TQ_NATIVE(TQVelderWebSocketsCreate)();
    // The order matters: ConnectedUrl uses the module's index as a position in _urls.
    for (const std::string& url : _urls) {
        const WebSocketEndpoint endpoint = ParseAbsolute(url);
        TQ_NATIVE(TQVelderWebSocketAddUrl)
        (_nativeSocket, endpoint.Scheme.c_str(), endpoint.Host.c_str(), endpoint.Target.c_str(), endpoint.Port);
    }
    for (const std::string& protocol : protocols) {
        TQ_NATIVE(TQVelderWebSocketAddProtocol)(_nativeSocket, protocol.c_str());
    }
}

WebSocket::~WebSocket() {
    // Dispose throws on a null handle, and an exception leaving a destructor would end the
    // program.
    if (_nativeSocket) {
        Dispose();
    }
}

void* WebSocket::NativeSocket() const {
    if (!_nativeSocket) {
        throw Velder::NullReferenceException("Native object reference not set or already disposed");
    }
    return _nativeSocket;
}

WebSocket::WebSocketState WebSocket::State() const {
    return static_cast<WebSocketState>(TQ_NATIVE(TQVelderWebSocketGetState)(NativeSocket()));
}

bool WebSocket::IsConnected() const {
    return TQ_NATIVE(TQVelderWebSocketIsConnected)(NativeSocket()) != 0;
}

bool WebSocket::IsConnecting() const {
    return TQ_NATIVE(TQVelderWebSocketIsConnecting)(NativeSocket()) != 0;
}

bool WebSocket::InStandby() const {
    return TQ_NATIVE(TQVelderWebSocketInStandby)(NativeSocket()) != 0;
}

std::optional<std::string> WebSocket::ConnectedUrl() const {
    const std::int32_t index = TQ_NATIVE(TQVelderWebSocketGetConnectedUrlIndex)(NativeSocket());
    // With two URLs, index 1 gives the second, while -1 or 2 gives none.
    if (index < 0 || static_cast<std::size_t>(index) >= _urls.size()) {
        return std::nullopt;
    }
    return _urls[static_cast<std::size_t>(index)];
}

// Needs no live handle, because the setting belongs to the module and not to this socket.
void WebSocket::SetProxy(const std::string& proxy) {
    if (proxy.empty()) {
        TQ_NATIVE(TQVelderWebSocketSetProxy)("", 0);
        return;
    }
    const WebSocketEndpoint uri = ParseAbsolute(proxy);
    TQ_NATIVE(TQVelderWebSocketSetProxy)(uri.Host.c_str(), uri.Port);
}

void WebSocket::Connect() {
    TQ_NATIVE(TQVelderWebSocketConnect)(NativeSocket());
}

void WebSocket::Disconnect() {
    TQ_NATIVE(TQVelderWebSocketDisconnect)(NativeSocket());
}

void WebSocket::Ping() {
    TQ_NATIVE(TQVelderWebSocketPing)(NativeSocket());
}

void WebSocket::Send(const std::string& text) {
    TQ_NATIVE(TQVelderWebSocketSend)(NativeSocket(), text.c_str());
}

void WebSocket::OnWillGoBackground() {
    TQ_NATIVE(TQVelderWebSocketOnWillGoBackground)(NativeSocket());
    CheckState();
}

void WebSocket::OnWasOnBackground() {
    TQ_NATIVE(TQVelderWebSocketOnWasOnBackground)(NativeSocket());
    CheckState();
}

void WebSocket::Update() {
    void* const handle = NativeSocket();
    TQ_NATIVE(TQVelderWebSocketUpdate)(handle);

    // At most one message is taken per call. It is raised before the state check, so a message and
    // a closing found in the same update are reported in that order.
    const std::int32_t length = TQ_NATIVE(TQVelderWebSocketGetMessageLength)(handle);
    if (length >= 1) {
        const std::string text = ReadText(handle, length, TQ_NATIVE(TQVelderWebSocketGetMessage));
        if (!text.empty()) {
            MessageReceived.Raise(text);
        }
    }

    CheckState();

    // Raised again on every update for as long as the module's code is not 0.
    if (const std::optional<Base::Error> error = Error()) {
        ConnectionError.Raise(*error);
    }
}

void WebSocket::CheckState() {
    const WebSocketState state = State();
    if (state == _lastState) {
        return;
    }
    // Stored before raising, so a handler that leads back here does not report the same change
    // twice.
    _lastState = state;
    // Connecting and Closing are remembered but not announced. A failed attempt, seen as Closed,
    // Connecting, Closed, therefore raises false although true was not raised before.
    if (state == WebSocketState::Closed) {
        ConnectionStateChanged.Raise(false);
    } else if (state == WebSocketState::Open) {
        ConnectionStateChanged.Raise(true);
    }
}

int WebSocket::ErrorCode() const {
    return TQ_NATIVE(TQVelderWebSocketGetErrorCode)(NativeSocket());
}

std::string WebSocket::ErrorMessage() const {
    void* const handle = NativeSocket();
    return ReadText(handle, TQ_NATIVE(TQVelderWebSocketGetErrorLenght)(handle), TQ_NATIVE(TQVelderWebSocketGetError));
}

std::optional<Base::Error> WebSocket::Error() const {
    const int code = ErrorCode();
    if (code == 0) {
        return std::nullopt;
    }
    return Base::Error(code, ErrorMessage());
}

void WebSocket::Dispose() {
    // A second explicit call throws here, because the handle is already null.
    TQ_NATIVE(TQVelderWebSocketDestroy)(NativeSocket());
    _nativeSocket = nullptr;
}

} // namespace Tessaro::Connection
