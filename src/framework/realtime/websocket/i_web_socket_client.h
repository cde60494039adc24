#pragma once

#include "framework/network/network_interfaces.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Connection {

/// A websocket to the social backend, carrying one text frame per message.
class IWebSocketClient : public Network::INetworkClient {
public:
    /// The URL actually connected, or none.
    virtual std::optional<std::string> ConnectedUrl() const = 0;
    virtual bool Connecting() const = 0;
    virtual bool InStandby() const = 0;
    virtual const std::vector<std::string>& Urls() const = 0;
    /// Replaces the socket: a connection in progress is dropped without an event.
    virtual void SetUrls(std::vector<std::string> urls) = 0;
    virtual const std::string& Proxy() const = 0;
    /// Empty for none.
    virtual void SetProxy(std::string proxy) = 0;
    virtual void Ping() = 0;
    virtual void OnWillGoBackground() = 0;
    virtual void OnWasOnBackground() = 0;
};

} // namespace Tessaro::Connection
