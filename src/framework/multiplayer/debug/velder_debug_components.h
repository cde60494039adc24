#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/multiplayer/behaviours/network_behaviour.h"

#include <vector>

namespace Tessaro::Multiplayer {

class IVelderDebugBehaviour;
class NetworkClientSceneController;
class NetworkScene;
class NetworkServerSceneController;
class Transform;

/// Ties a client object to the server's object of the same id, for the debug tools on its view.
class VelderNetworkClientDebugBehaviour final : public NetworkBehaviour {
public:
    Velder::Ref<VelderNetworkClientDebugBehaviour> Init(const Velder::Ref<NetworkClientSceneController>& client,
                                                        const Velder::Ref<NetworkServerSceneController>& server);

    const Velder::Ref<NetworkClientSceneController>& Client() const { return _client; }
    const Velder::Ref<NetworkServerSceneController>& Server() const { return _server; }
    Velder::Ref<NetworkVelderEntity> ClientObject() const { return VelderEntity(); }
    /// None without a server controller or an owner.
    Velder::Ref<NetworkVelderEntity> ServerObject() const;

    /// Puts the debug component on the object's view.
    void OnStart() override;
    Velder::Ref<Velder::Object> Clone() override;

private:
    Velder::Ref<NetworkClientSceneController> _client;
    Velder::Ref<NetworkServerSceneController> _server;
};

/// On a view: two inactive markers that follow the client's and the server's version of the object, and the gizmo
/// pass of both versions' debug behaviours.
class VelderDebugVelderBehaviour final : public Velder::VelderBehaviour {
public:
    static void UpdateVelderTransform(const Transform& t, Velder::Transform& ut);

    Velder::Ref<NetworkClientSceneController> Client() const;
    Velder::Ref<NetworkServerSceneController> Server() const;
    Velder::Ref<NetworkVelderEntity> ClientObject() const;
    Velder::Ref<NetworkVelderEntity> ServerObject() const;
    Velder::Ref<Velder::Transform> ClientTransform() const;
    Velder::Ref<Velder::Transform> ServerTransform() const;

    /// What the gizmo pass does.
    void DrawGizmos();

    Velder::Ref<VelderNetworkClientDebugBehaviour> NetworkBehaviour;

private:
    void Start() override;
    void Update() override;
    void OnDrawGizmos() override { DrawGizmos(); }
    void OnDestroy() override;
    void DrawDebugBehaviours(const Velder::Ref<NetworkVelderEntity>& go);

    std::vector<Velder::Ref<IVelderDebugBehaviour>> _behaviours;
    Velder::Ref<Velder::VelderEntity> _clientObject;
    Velder::Ref<Velder::VelderEntity> _serverObject;
};

/// Shows a developer both controllers and their scenes.
class VelderDebugSceneVelderBehaviour final : public Velder::VelderBehaviour {
public:
    Velder::Ref<NetworkScene> ClientScene() const;
    Velder::Ref<NetworkScene> ServerScene() const;

    Velder::Ref<NetworkClientSceneController> Client;
    Velder::Ref<NetworkServerSceneController> Server;
};

} // namespace Tessaro::Multiplayer
