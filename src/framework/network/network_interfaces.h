#pragma once

#include "engine/core/object.h"
#include "framework/core/base/error.h"
#include "framework/network/network_message_data.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Tessaro::IO {
class IReader;
class IWriter;
class INetworkShareable;
} // namespace Tessaro::IO

namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Network {

/// One outgoing message: write the payload through `Writer`, then `Send` it once.
class INetworkMessage {
public:
    virtual ~INetworkMessage() = default;
    virtual Velder::Ref<IO::IWriter> Writer() = 0;
    virtual void Send() = 0;
};

class INetworkMessageSender {
public:
    virtual ~INetworkMessageSender() = default;
    virtual Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) = 0;
};

class INetworkMessageReceiver {
public:
    virtual ~INetworkMessageReceiver() = default;
    /// `reader` covers exactly the payload.
    virtual void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) = 0;
};

class INetworkClient;

class INetworkClientDelegate {
public:
    virtual ~INetworkClientDelegate() = default;
    /// From `AddDelegate`, with the object it was called on.
    virtual void OnClientRegistered(INetworkClient& client) = 0;
    virtual void OnClientConnected() = 0;
    virtual void OnClientDisconnected() = 0;
    /// The header only; the payload goes to the receiver.
    virtual void OnMessageReceived(const NetworkMessageData& data) = 0;
    virtual void OnNetworkError(const Base::Error& err) = 0;
};

class INetworkServerDelegate {
public:
    virtual ~INetworkServerDelegate() = default;
    virtual void OnServerStarted() = 0;
    virtual void OnServerStopped() = 0;
    virtual void OnClientConnected(std::uint8_t clientId) = 0;
    virtual void OnClientDisconnected(std::uint8_t clientId) = 0;
    virtual void OnMessageReceived(const NetworkMessageData& data) = 0;
    virtual void OnNetworkError(const Base::Error& err) = 0;
};

/// The client side of a transport. Its messages always go to the server.
class INetworkClient : public INetworkMessageSender {
public:
    /// 0 while it has none.
    virtual std::uint8_t ClientId() const = 0;
    virtual bool Connected() const = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual void AddDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) = 0;
    virtual void RemoveDelegate(const Velder::Ref<INetworkClientDelegate>& dlg) = 0;
    /// The one receiver of payloads; null removes it.
    virtual void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) = 0;
    /// Milliseconds since the server stamped `networkTimestamp`; 0 without a shared clock.
    virtual int GetDelay(int networkTimestamp) const = 0;
    virtual bool LatencySupported() const = 0;
    /// Round trip in milliseconds; -1 when not supported.
    virtual int Latency() const = 0;
    virtual void Dispose() = 0;
};

/// The server side of a transport. Its messages go to the header's `ClientIds`, or to everyone when absent or empty.
class INetworkServer : public INetworkMessageSender {
public:
    virtual bool Running() const = 0;
    virtual std::string Id() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Fail(const Base::Error& err) = 0;
    virtual void AddDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) = 0;
    virtual void RemoveDelegate(const Velder::Ref<INetworkServerDelegate>& dlg) = 0;
    virtual void RegisterReceiver(const Velder::Ref<INetworkMessageReceiver>& receiver) = 0;
    /// The server's time, which may wrap.
    virtual int GetTimestamp() const = 0;
    virtual bool LatencySupported() const = 0;
    virtual void Dispose() = 0;
};

class INetworkClientFactory {
public:
    virtual ~INetworkClientFactory() = default;
    virtual Velder::Ref<INetworkClient> Create() = 0;
};

class INetworkServerFactory {
public:
    virtual ~INetworkServerFactory() = default;
    virtual Velder::Ref<INetworkServer> Create() = 0;
};

/// For hosts that embed a game on a client.
class INetworkClientGameFactory {
public:
    virtual ~INetworkClientGameFactory() = default;
    virtual Velder::Ref<Velder::Object> Create(const Velder::Ref<INetworkClient>& client,
                                               const Velder::Ref<Utils::IUpdateScheduler>& scheduler,
                                               const std::map<std::string, std::string>& config) = 0;
};

/// Removes the first occurrence, as the delegate lists of every transport do.
template <class T>
void RemoveFirst(std::vector<T>& list, const T& item) {
    if (const auto it = std::find(list.begin(), list.end(), item); it != list.end()) {
        list.erase(it);
    }
}

namespace NetworkMessageSenderExtensions {

void SendMessage(INetworkMessageSender& sender, const NetworkMessageData& data, const IO::INetworkShareable& obj);
void SendMessage(INetworkMessageSender& sender, const IO::INetworkShareable& obj);
void SendMessage(INetworkMessageSender& sender, const NetworkMessageData& data, std::span<const std::uint8_t> body);
void SendMessage(INetworkMessageSender& sender, std::span<const std::uint8_t> body);

} // namespace NetworkMessageSenderExtensions

/// Builds a client and adds the delegates it was given.
template <class T>
class BaseNetworkClientFactory : public Velder::Object, public INetworkClientFactory {
public:
    explicit BaseNetworkClientFactory(std::vector<Velder::Ref<INetworkClientDelegate>> delegates = {})
        : _delegates(std::move(delegates)) {}

    Velder::Ref<T> CreateTyped() {
        Velder::Ref<T> result = DoCreate();
        SetupDelegates(result);
        return result;
    }
    Velder::Ref<INetworkClient> Create() override { return CreateTyped(); }

protected:
    virtual Velder::Ref<T> DoCreate() = 0;
    void SetupDelegates(const Velder::Ref<T>& client) {
        for (const auto& dlg : _delegates) {
            client->AddDelegate(dlg);
        }
    }

    const std::vector<Velder::Ref<INetworkClientDelegate>> _delegates;
};

/// Builds a server and adds the delegates it was given.
template <class T>
class BaseNetworkServerFactory : public Velder::Object, public INetworkServerFactory {
public:
    explicit BaseNetworkServerFactory(std::vector<Velder::Ref<INetworkServerDelegate>> delegates = {})
        : _delegates(std::move(delegates)) {}

    Velder::Ref<T> CreateTyped() {
        Velder::Ref<T> result = DoCreate();
        SetupDelegates(result);
        return result;
    }
    Velder::Ref<INetworkServer> Create() override { return CreateTyped(); }

protected:
    virtual Velder::Ref<T> DoCreate() = 0;
    void SetupDelegates(const Velder::Ref<T>& server) {
        for (const auto& dlg : _delegates) {
            server->AddDelegate(dlg);
        }
    }

    const std::vector<Velder::Ref<INetworkServerDelegate>> _delegates;
};

/// A client factory of a transport that polls on the update scheduler: it keeps a copy of its installer's settings,
/// since it may be made after the installer has gone.
template <class T, class Config>
class ScheduledNetworkClientFactory : public BaseNetworkClientFactory<T> {
public:
    ScheduledNetworkClientFactory(Config config, Velder::Ref<Utils::IUpdateScheduler> scheduler,
                                  std::vector<Velder::Ref<INetworkClientDelegate>> delegates = {})
        : BaseNetworkClientFactory<T>(std::move(delegates)),
          _config(std::move(config)),
          _scheduler(std::move(scheduler)) {}

protected:
    const Config _config;
    const Velder::Ref<Utils::IUpdateScheduler> _scheduler;
};

/// The server side of `ScheduledNetworkClientFactory`.
template <class T, class Config>
class ScheduledNetworkServerFactory : public BaseNetworkServerFactory<T> {
public:
    ScheduledNetworkServerFactory(Config config, Velder::Ref<Utils::IUpdateScheduler> scheduler,
                                  std::vector<Velder::Ref<INetworkServerDelegate>> delegates = {})
        : BaseNetworkServerFactory<T>(std::move(delegates)),
          _config(std::move(config)),
          _scheduler(std::move(scheduler)) {}

protected:
    const Config _config;
    const Velder::Ref<Utils::IUpdateScheduler> _scheduler;
};

} // namespace Tessaro::Network
