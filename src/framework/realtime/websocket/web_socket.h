#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Connection {

/// One socket of the native websocket module, which is polled: `Update` pulls its state, one message and its
/// error once per frame, and nothing calls back.
class WebSocket final : public Velder::Object, public IDisposable {
public:
    enum class WebSocketState { Closed = 0, Closing = 1, Connecting = 2, Open = 3 };
    enum class WebSocketError { None = 0, WriteError = 1, StreamError = 2, ConnectionError = 3, MaxPings = 4 };

    static constexpr const char* PluginModuleName = "tq_velder_websockets";

    static bool IsSupported() { return true; }
    /// Process-wide diagnostic output of the module.
    static void SetVerbose(bool verbose);

    /// Each URL must be absolute.
    WebSocket(std::vector<std::string> urls, const std::vector<std::string>& protocols);
    ~WebSocket() override;

    WebSocketState State() const;
    bool IsConnected() const;
    bool IsConnecting() const;
    bool InStandby() const;
    std::optional<std::string> ConnectedUrl() const;
    /// Process-wide: empty clears it, anything else must be a URI with a host and port.
    void SetProxy(const std::string& proxy);

    void Connect();
    void Disconnect();
    void Ping();
    void Send(const std::string& text);
    void OnWillGoBackground();
    void OnWasOnBackground();
    void Update();

    int ErrorCode() const;
    std::string ErrorMessage() const;
    /// None while the code is 0.
    std::optional<Base::Error> Error() const;

    void Dispose() override;

    /// On a polled change to open (true) or closed (false).
    Velder::Event<bool> ConnectionStateChanged;
    Velder::Event<const std::string&> MessageReceived;
    Velder::Event<const Base::Error&> ConnectionError;

private:
    void* NativeSocket() const;
    void CheckState();

    WebSocketState _lastState = WebSocketState::Closed;
    std::vector<std::string> _urls;
    void* _nativeSocket = nullptr;
};

} // namespace Tessaro::Connection
