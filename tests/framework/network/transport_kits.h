#pragma once

#include "engine/scene/frame_loop.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/network/engine/velwire_network.h"
#include "framework/network/local/local_network.h"
#include "framework/network/network_interfaces.h"
#include "framework/network/rooms/orvex_network.h"
#include "framework/network/simulated/simulate_network.h"
#include "framework/network/tcp/tcp_socket_network.h"
#include "framework/network/udp/udp_socket_network.h"
#include "server/rooms/room_service.h"
#include "support/stepping.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

/// One transport as the contract tests see it: a server, clients of it, and a way to let time pass. Socket
/// transports listen on a free loopback port.
class TransportKit {
public:
    /// Transports and the scheduler hold each other until each is disposed: the kit disposes the clients that it
    /// made, and the scheduler lets go of what has left it at its next pass. The server is the test's to dispose.
    virtual ~TransportKit() {
        for (const auto& client : _clients) {
            client->Dispose();
        }
        scheduler->Update(0, 0);
    }

    virtual std::string Name() const = 0;
    virtual Velder::Ref<Tessaro::Network::INetworkServer> Server() = 0;
    /// A new client of the server, not yet connected. Call after the server has started.
    Velder::Ref<Tessaro::Network::INetworkClient> NewClient() { return Keep(MakeClient()); }
    /// Disposes the client with the kit.
    template <class Client>
    Velder::Ref<Client> Keep(Velder::Ref<Client> client) {
        _clients.push_back(client);
        return client;
    }
    /// Whether the client can tell its own id.
    virtual bool ClientsKnowTheirId() const { return false; }
    /// Decorators pass on what the wrapped server says, and tell a delegate nothing when it is added.
    virtual bool IsDecorator() const { return false; }
    /// The id that the server gives its n-th client, counting from 1.
    virtual std::uint8_t IdOf(std::size_t n) const { return static_cast<std::uint8_t>(n); }
    /// How a client's journal shows the ids of what its server sent.
    virtual std::string ClientSideIds() const { return {}; }
    /// Whether stopping the server ends its clients' connections, at once on the server's side.
    virtual bool StopEndsClients() const { return true; }
    /// Whether a delegate added to a running server is told so at once.
    virtual bool TellsLateDelegates() const { return !IsDecorator(); }
    /// One frame of the application.
    virtual void Step() { scheduler->Update(0.01f, 0.01f); }

    /// Steps until `done` holds; false when a few seconds pass first.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        return Testing::StepUntil([this] { Step(); }, done, seconds);
    }

    Velder::Ref<Tessaro::Utils::UpdateScheduler> scheduler = Velder::Make<Tessaro::Utils::UpdateScheduler>();

protected:
    virtual Velder::Ref<Tessaro::Network::INetworkClient> MakeClient() = 0;

private:
    std::vector<Velder::Ref<Tessaro::Network::INetworkClient>> _clients;
};

class LocalKit final : public TransportKit {
public:
    std::string Name() const override { return "in-process"; }
    Velder::Ref<Tessaro::Network::INetworkServer> Server() override { return _server; }
    bool ClientsKnowTheirId() const override { return true; }

protected:
    Velder::Ref<Tessaro::Network::INetworkClient> MakeClient() override {
        return Velder::Make<Tessaro::Network::LocalNetworkClient>(_server);
    }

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
    bool ClientsKnowTheirId() const override { return true; }
    bool IsDecorator() const override { return true; }
    void Step() override {
        TransportKit::Step();
        _server->Update(0.01f);
    }

protected:
    Velder::Ref<Tessaro::Network::INetworkClient> MakeClient() override {
        auto client = Velder::Make<Tessaro::Network::SimulateNetworkClient>(_local, scheduler);
        client->ReceptionDelay = 0.02f;
        client->EmissionDelay = 0.02f;
        return client;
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
    Velder::Ref<Tessaro::Network::TcpSocketNetworkServer> Tcp() { return _server; }

protected:
    Velder::Ref<Tessaro::Network::INetworkClient> MakeClient() override {
        return Velder::Make<Tessaro::Network::TcpSocketNetworkClient>(scheduler, "127.0.0.1", _server->LocalPort());
    }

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
    using TransportKit::NewClient;
    Velder::Ref<Tessaro::Network::UdpSocketNetworkClient> NewClient(const std::string& key, int port = 0) {
        auto client = Velder::Make<Tessaro::Network::UdpSocketNetworkClient>(scheduler, key, 0);
        client->ServerPort = port != 0 ? port : _server->LocalPort();
        return Keep(client);
    }
    Velder::Ref<Tessaro::Network::UdpSocketNetworkServer> Udp() { return _server; }

protected:
    Velder::Ref<Tessaro::Network::INetworkClient> MakeClient() override {
        auto client = Velder::Make<Tessaro::Network::UdpSocketNetworkClient>(scheduler, _key, 0);
        client->ServerPort = _server->LocalPort();
        return client;
    }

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
    bool ClientsKnowTheirId() const override { return true; }
    void Step() override {
        TransportKit::Step();
        Velder::FrameLoop::RunFrame(0.01f);
    }
    Velder::Ref<Tessaro::Network::VelwireNetworkServer> Velwire() { return _server; }

protected:
    Velder::Ref<Tessaro::Network::INetworkClient> MakeClient() override {
        return Velder::Make<Tessaro::Network::VelwireNetworkClient>("127.0.0.1", _server->LocalPort());
    }

private:
    Velder::Ref<Tessaro::Network::VelwireNetworkServer> _server =
        Velder::Make<Tessaro::Network::VelwireNetworkServer>(scheduler, 0);
};

/// The room service on loopback, with each side on a scene object of its own and with its own service client. The
/// server enters the room first, so it is actor 1 and its clients follow from 2.
class RoomsKit final : public TransportKit {
public:
    RoomsKit() : service(LocalServer::RoomService::Options{}) {
        service.Start();
        _server = NewSide<Tessaro::Network::OrvexNetworkServer>("Room server");
    }
    ~RoomsKit() override {
        for (const auto& entity : _entities) {
            Velder::DestroyImmediate(entity);
        }
    }
    std::string Name() const override { return "room service"; }
    Velder::Ref<Tessaro::Network::INetworkServer> Server() override { return _server; }
    Velder::Ref<Tessaro::Network::OrvexNetworkClient> Orvex() {
        return NewSide<Tessaro::Network::OrvexNetworkClient>("Room client");
    }
    Velder::Ref<Tessaro::Network::OrvexNetworkServer> OrvexServer() { return _server; }
    bool ClientsKnowTheirId() const override { return true; }
    std::uint8_t IdOf(std::size_t n) const override { return static_cast<std::uint8_t>(n + 1); }
    bool StopEndsClients() const override { return false; }
    /// Messages from the server player carry its id, 0.
    std::string ClientSideIds() const override { return " [0;]"; }
    bool TellsLateDelegates() const override { return false; }
    void Step() override {
        service.Poll();
        TransportKit::Step();
        Velder::FrameLoop::RunFrame(0.01f);
        service.Poll();
    }
    /// Settings for one more side of the same room.
    Velder::Ref<Tessaro::Network::OrvexNetworkConfig> NewConfig() const {
        auto config = Velder::Make<Tessaro::Network::OrvexNetworkConfig>();
        config->RoomName = "match";
        config->CreateRoom = true;
        config->ForceServer = "127.0.0.1:" + std::to_string(service.Port());
        config->ForceAppId = "zarn";
        config->TroubleshootingConfig.ReconnectInterval = 0.05f;
        return config;
    }
    template <class Side>
    Velder::Ref<Side> NewSide(const std::string& name) {
        const auto entity = Velder::VelderEntity::Create(name);
        _entities.push_back(entity);
        auto side = entity->AddComponent<Side>();
        side->Init(NewConfig());
        side->UseServiceClient(Velder::Make<Host::OrvexClient>());
        return side;
    }

    LocalServer::RoomService service;

protected:
    Velder::Ref<Tessaro::Network::INetworkClient> MakeClient() override { return Orvex(); }

private:
    std::vector<Velder::Ref<Velder::VelderEntity>> _entities;
    Velder::Ref<Tessaro::Network::OrvexNetworkServer> _server;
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
        {"RoomService", [] { return std::make_unique<RoomsKit>(); }},
    };
    return kits;
}

inline std::size_t TransportIndex(const std::string& name) {
    const auto& kits = AllTransports();
    const auto it = std::ranges::find_if(kits, [&](const auto& kit) { return kit.first == name; });
    return static_cast<std::size_t>(it - kits.begin());
}

} // namespace Testing
