#pragma once

namespace Velder {
template <class T>
class TypeBuilder;
}

namespace Tessaro::Connection {

/// How often the connection manager pings and retries; the call time-out is only offered to callers.
struct ConnectionManagerConfig {
    static void Describe(Velder::TypeBuilder<ConnectionManagerConfig>& type);

    /// Seconds.
    float PingInterval = 10;
    float ReconnectInterval = 1;
    int RPCRetries = 1;
    float RPCTimeout = 1;
};

} // namespace Tessaro::Connection
