#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/realtime/manager/connection_manager_config.h"

#include <string>
#include <vector>

namespace Tessaro::Connection {

class ConnectionManager;
class IWebSocketClient;

/// Puts the realtime connection into the container: one websocket client, native or managed, and the connection
/// manager over it. Both are made only when something resolves them.
class ConnectionInstaller final : public Dependency::ServiceInstaller {
public:
    /// The local server's websocket. Endpoints elsewhere should be wss, whose server certificate is verified.
    static constexpr const char* DefaultEndpoint = "ws://127.0.0.1:8002/ws";
    static constexpr const char* DefaultWAMPProtocol = "wamp.2.json";
    static constexpr const char* ConnectionManagerTag = "connection_manager";

    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        std::vector<std::string> Endpoints{DefaultEndpoint};
        std::vector<std::string> Protocols{DefaultWAMPProtocol};
        bool UseNativeWebsocketIfSupported = true;
        ConnectionManagerConfig Config;
    };

    static void Describe(Velder::TypeBuilder<ConnectionInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::Connection
