#pragma once

#include "framework/network/network_interfaces.h"

#include <vector>

namespace Tessaro::Network {

/// The delegates of one end of a socket transport, called in the order they were added. Each call walks a copy of
/// the list, so that a delegate may add or remove delegates, or end the connection, while it is being called.
template <class Delegate>
class NetworkDelegateList {
public:
    /// A delegate added twice is called twice.
    void Add(const Velder::Ref<Delegate>& dlg) { _delegates.push_back(dlg); }
    /// The first occurrence.
    void Remove(const Velder::Ref<Delegate>& dlg) { RemoveFirst(_delegates, dlg); }
    void Clear() { _delegates.clear(); }

    template <class Call>
    void Notify(const Call& call) const {
        for (const auto& dlg : std::vector(_delegates)) {
            call(*dlg);
        }
    }

    void ReportError(const Base::Error& err) const {
        Notify([&err](Delegate& dlg) { dlg.OnNetworkError(err); });
    }

private:
    std::vector<Velder::Ref<Delegate>> _delegates;
};

/// A client tells a new delegate whom it observes, and, where the transport knows it, that it is connected.
class ClientDelegateList final : public NetworkDelegateList<INetworkClientDelegate> {
public:
    void Register(const Velder::Ref<INetworkClientDelegate>& dlg, INetworkClient& client, bool connected = false) {
        Add(dlg);
        dlg->OnClientRegistered(client);
        if (connected && dlg) {
            dlg->OnClientConnected();
        }
    }
};

/// A running server tells a new delegate so at once.
class ServerDelegateList final : public NetworkDelegateList<INetworkServerDelegate> {
public:
    void Register(const Velder::Ref<INetworkServerDelegate>& dlg, bool running) {
        Add(dlg);
        if (dlg && running) {
            dlg->OnServerStarted();
        }
    }
};

/// The clock of the socket transports, which share none with their clients: whole seconds of the Unix epoch, in 32
/// bits that may wrap.
int SocketTimestamp();

} // namespace Tessaro::Network
