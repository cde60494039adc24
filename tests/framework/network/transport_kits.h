#pragma once

#include "engine/scene/frame_loop.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/network/engine/velwire_network.h"
#include "framework/network/local/local_network.h"
#include "framework/network/network_interfaces.h"
#include "framework/network/simulated/simulate_network.h"
#include "framework/network/tcp/tcp_socket_network.h"
#include "framework/network/udp/udp_socket_network.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Testing {

/// One transport as the contract tests see it: a server, clients of it, and a way to let time pass. Socket
/// transports listen on a free loopback port.
class TransportKit {
public:
    virtual ~TransportKit() = default;

    virtual std::string Name() const = 0;
    virtual Velder::Ref<Tessaro::Network::INetworkServer> Server() = 0;
    /// A new client of the server, not yet connected. Call after the server has started.
    virtual Velder::Ref<Tessaro::Network::INetworkClient> NewClient() = 0;
    /// Whether the client can tell its own id.
    virtual bool ClientsKnowTheirId() const { return false; }
    /// Decorators pass on what the wrapped server says, and tell a delegate nothing when it is added.
    virtual bool IsDecorator() const { return false; }
    /// One frame of the application.
    virtual void Step() { scheduler->Update(0.01f, 0.01f); }

    /// Steps until `done` holds; false when a few seconds pass first.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Step();
        }
        return true;
    }

    Velder::Ref<Tessaro::Utils::UpdateScheduler> scheduler = Velder::Make<Tessaro::Utils::UpdateScheduler>();
};

class LocalKit final : public TransportKit {
public:
    std::string Name() const override { return "in-process"; }
    Velder::Ref<Tessaro::Network::INetworkServer> Server() override { return _server; }
    Velder::Ref<Tessaro::Network::INetworkClient> NewClient() override {
        return Velder::Make<Tessaro::Network::LocalNetworkClient>(_server);
    }
    bool ClientsKnowTheirId() const override { return true; }

private:
    Velder::Ref<Tessaro::Network::LocalNetworkServer> _server = Velder::Make<Tessaro::Network::LocalNetworkServer>();
};

/// The simulated network with a small delay both ways, over the in-process transport.
class SimulatedKit final : public TransportKit {
public:
    SimulatedKit() {
        _server->ReceptionDelay = 0.02f;
        _server->EmissionDelay = 0.02f;
    }
    std::string Name() const override { return "simulated"; }
    Velder::Ref<Tessaro::Network::INetworkServer> Server() override { return _server; }
    Velder::Ref<Tessaro::Network::INetworkClient> NewClient() override {
        auto client = Velder::Make<Tessaro::Network::SimulateNetworkClient>(_local, scheduler);
        client->ReceptionDelay = 0.02f;
        client->EmissionDelay = 0.02f;
        return client;
    }
    bool ClientsKnowTheirId() const override { return true; }
    bool IsDecorator() const override { return true; }
    void Step() override {
        TransportKit::Step();
        _server->Update(0.01f);
    }

private:
    Velder::Ref<Tessaro::Network::LocalNetworkServer> _local = Velder::Make<Tessaro::Network::LocalNetworkServer>();
    Velder::Ref<Tessaro::Network::SimulateNetworkServer> _server =
        Velder::Make<Tessaro::Network::SimulateNetworkServer>(_local);
};

class TcpKit final : public TransportKit {
public:
    std::string Name() const override { return "TCP"; }
    Velder::Ref<Tessaro::Network::INetworkServer> Server() override { return _server; }
    Velder::Ref<Tessaro::Network::INetworkClient> NewClient() override {
        return Velder::Make<Tessaro::Network::TcpSocketNetworkClient>(scheduler, "127.0.0.1", _server->LocalPort());
    }
    Velder::Ref<Tessaro::Network::TcpSocketNetworkServer> Tcp() { return _server; }

private:
    Velder::Ref<Tessaro::Network::TcpSocketNetworkServer> _server =
        Velder::Make<Tessaro::Network::TcpSocketNetworkServer>(scheduler, "127.0.0.1", 0);
};

class UdpKit final : public TransportKit {
public:
    explicit UdpKit(int peerLimit = 100, std::string key = "key") : _key(std::move(key)) {
        _server = Velder::Make<Tessaro::Network::UdpSocketNetworkServer>(scheduler, peerLimit, _key, 0);
        _server->Port = 0;
        _server->Address = "127.0.0.1";
    }
    std::string Name() const override { return "UDP"; }
    Velder::Ref<Tessaro::Network::INetworkServer> Server() override { return _server; }
    Velder::Ref<Tessaro::Network::INetworkClient> NewClient() override { return NewClient(_key); }
    Velder::Ref<Tessaro::Network::UdpSocketNetworkClient> NewClient(const std::string& key, int port = 0) {
        auto client = Velder::Make<Tessaro::Network::UdpSocketNetworkClient>(scheduler, key, 0);
        client->ServerPort = port != 0 ? port : _server->LocalPort();
        return client;
    }
    Velder::Ref<Tessaro::Network::UdpSocketNetworkServer> Udp() { return _server; }

private:
    std::string _key;
    Velder::Ref<Tessaro::Network::UdpSocketNetworkServer> _server;
};

/// The engine's networking layer, which polls its clients in the frame loop.
class VelwireKit final : public TransportKit {
public:
    VelwireKit() { _server->Address = "127.0.0.1"; }
    std::string Name() const override { return "engine networking"; }
    Velder::Ref<Tessaro::Network::INetworkServer> Server() override { return _server; }
    Velder::Ref<Tessaro::Network::INetworkClient> NewClient() override {
        return Velder::Make<Tessaro::Network::VelwireNetworkClient>("127.0.0.1", _server->LocalPort());
    }
    bool ClientsKnowTheirId() const override { return true; }
    void Step() override {
        TransportKit::Step();
        Velder::FrameLoop::RunFrame(0.01f);
    }
    Velder::Ref<Tessaro::Network::VelwireNetworkServer> Velwire() { return _server; }

private:
    Velder::Ref<Tessaro::Network::VelwireNetworkServer> _server =
        Velder::Make<Tessaro::Network::VelwireNetworkServer>(scheduler, 0);
};

/// Every transport that the contract holds for. A new transport adds one line.
inline const std::vector<std::pair<std::string, std::function<std::unique_ptr<TransportKit>()>>>& AllTransports();

/// The position of a transport in that table.
inline std::size_t TransportIndex(const std::string& name);

inline const std::vector<std::pair<std::string, std::function<std::unique_ptr<TransportKit>()>>>& AllTransports() {
    static const std::vector<std::pair<std::string, std::function<std::unique_ptr<TransportKit>()>>> kits{
        {"InProcess", [] { return std::make_unique<LocalKit>(); }},
        {"Simulated", [] { return std::make_unique<SimulatedKit>(); }},
        {"Tcp", [] { return std::make_unique<TcpKit>(); }},
        {"Udp", [] { return std::make_unique<UdpKit>(); }},
        {"EngineNetworking", [] { return std::make_unique<VelwireKit>(); }},
    };
    return kits;
}

inline std::size_t TransportIndex(const std::string& name) {
    const auto& kits = AllTransports();
    const auto it = std::ranges::find_if(kits, [&](const auto& kit) { return kit.first == name; });
    return static_cast<std::size_t>(it - kits.begin());
}

} // namespace Testing
