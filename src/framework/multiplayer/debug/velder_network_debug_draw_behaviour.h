#pragma once

#include "framework/multiplayer/behaviours/network_behaviour.h"

namespace Velder {
class VelderEntity;
}

namespace Tessaro::Navigation {
class NavMeshDebugDrawer;
class TiledNavMesh;
} // namespace Tessaro::Navigation

namespace Tessaro::Network {
class INetworkClient;
class INetworkServer;
} // namespace Tessaro::Network

namespace Tessaro::Multiplayer {

class NetworkClientSceneController;
class NetworkServerSceneController;

/// Sets up the debug view of a match whose server runs in the same process as the client: markers and debug bodies
/// on every client object, the controllers for inspection and the navigation mesh. Without a server controller with
/// a scene it sets up nothing.
class VelderNetworkDebugDrawBehaviour final : public Velder::Object, public INetworkSceneBehaviour {
public:
    static const Velder::Type& VelderDebugNetworkClientRigidBodyType();

    bool IsServerEnabled() const;
    void SetNavMesh(Velder::Ref<Navigation::TiledNavMesh> navMesh) { _navMesh = std::move(navMesh); }
    const Velder::Ref<Velder::VelderEntity>& MultiObject() const { return _multiObject; }

    void SetScene(const Velder::Ref<NetworkScene>&) override {}
    void OnStart() override;
    /// A client object whose server version has a body gets a debug body.
    void OnInstantiateObject(const Velder::Ref<NetworkVelderEntity>& go) override;
    void OnDestroyObject(int) override {}
    void OnDestroy() override {}
    void Update(float) override {}
    void Dispose() override {}

private:
    Velder::Ref<NetworkClientSceneController> _clientController;
    Velder::Ref<NetworkServerSceneController> _serverController;
    Velder::Ref<Velder::VelderEntity> _multiObject;
    Velder::Ref<Navigation::NavMeshDebugDrawer> _navMeshDebugDrawer;
    Velder::Ref<Navigation::TiledNavMesh> _navMesh;
};

/// Starts a match inside the engine for a developer: a server when asked, a client connected to it, and the debug
/// behaviours on every client object.
class MultiplayerTestVelderBehaviour final : public Velder::Object, public INetworkSceneBehaviour {
public:
    void SetScene(const Velder::Ref<NetworkScene>&) override {}
    void OnStart() override;
    void OnInstantiateObject(const Velder::Ref<NetworkVelderEntity>& go) override;
    void OnDestroyObject(int) override {}
    /// Leaves the client scene.
    void OnDestroy() override;
    void Update(float) override {}
    void Dispose() override {}

    const Velder::Ref<Network::INetworkServer>& Server() const { return _server; }
    const Velder::Ref<Network::INetworkClient>& Client() const { return _client; }

    bool CreateServer = true;

private:
    Velder::Ref<Network::INetworkServer> _server;
    Velder::Ref<Network::INetworkClient> _client;
    Velder::Ref<NetworkClientSceneController> _clientController;
    Velder::Ref<NetworkServerSceneController> _serverController;
};

} // namespace Tessaro::Multiplayer
