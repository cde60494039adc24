/*
 * Wires the debug tools into a running client and server, which must both live in this process for
 * the two versions of an object to be compared. One behaviour attaches to controllers that already
 * exist and does nothing without them; the other creates the network client, and a server if
 * asked, and then connects. Both register a link behaviour with the client controller, and both
 * add the green body outline when an object is instantiated.
 */
#include "framework/multiplayer/debug/velder_network_debug_draw_behaviour.h"

#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/multiplayer/controllers/network_client_scene_controller.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/debug/debug_rigid_bodies.h"
#include "framework/multiplayer/debug/velder_debug_components.h"
#include "framework/multiplayer/physics/network_physics.h"
#include "framework/network/network_interfaces.h"
#include "framework/simulation/navigation/pathfinding_debugger.h"

namespace Tessaro::Multiplayer {

using Dependency::Services;
using Velder::Make;
using Velder::Ref;

namespace {

/// Every client object gets a link to its server version.
void RegisterClientDebugBehaviour(const Ref<NetworkClientSceneController>& client,
                                  const Ref<NetworkServerSceneController>& server) {
    // Registration takes an entity along with the behaviour, so a bare one is made in the client's
    // context. The server may be null here, which leaves the link without a server object.
    const auto placeholder = Make<NetworkVelderEntity>(client->Context());
    client->RegisterBehaviour(placeholder, Make<VelderNetworkClientDebugBehaviour>()->Init(client, server));
}

/// When the server's object of the same id has a body.
void AddClientDebugBody(const Ref<NetworkVelderEntity>& go, const Ref<NetworkClientSceneController>& client,
                        const Ref<NetworkServerSceneController>& server) {
    const auto serverObject = go && server ? server->FindObject(go->Id) : nullptr;
    // Only the server's object is asked for a body, since that is the body the outline draws; an
    // object without one would gain a behaviour with nothing to show.
    if (serverObject && serverObject->GetBehaviour<NetworkRigidBody>()) {
        // Init throws on a null controller. The server is known to be set at this point, but the
        // client has to be set by the caller.
        go->AddBehaviour(Make<VelderDebugNetworkClientRigidBody>()->Init(server, client),
                         VelderNetworkDebugDrawBehaviour::VelderDebugNetworkClientRigidBodyType());
    }
}

} // namespace

const Velder::Type& VelderNetworkDebugDrawBehaviour::VelderDebugNetworkClientRigidBodyType() {
    return Velder::TypeOf<VelderDebugNetworkClientRigidBody>();
}

bool VelderNetworkDebugDrawBehaviour::IsServerEnabled() const {
    return _serverController && _serverController->Scene();
}

void VelderNetworkDebugDrawBehaviour::OnStart() {
    _serverController = Services::Resolve<NetworkServerSceneController>({}, nullptr);
    // Without a server scene there is nothing to compare with, so the client is not even resolved
    // and no debug component is created.
    if (!IsServerEnabled()) {
        return;
    }
    _clientController = Services::Resolve<NetworkClientSceneController>({}, nullptr);
    if (!_clientController || !_clientController->Scene()) {
        return;
    }
    _multiObject = Velder::VelderEntity::Find("Multiplayer");
    // An existing entity is reused as it is; only one created here is marked to survive scene
    // loading.
    if (!_multiObject) {
        _multiObject = Velder::VelderEntity::Create("Multiplayer");
        Velder::DontDestroyOnLoad(_multiObject);
    }
    const Ref<INetworkSceneBehaviour> self(this);
    // Checked first so that starting again does not enter this behaviour in the scene's list
    // twice.
    if (!_clientController->Scene()->Behaviours()->Contains(self)) {
        _clientController->Scene()->AddBehaviour(self);
    }
    RegisterClientDebugBehaviour(_clientController, _serverController);
    _multiObject->AddComponent<VelderDebugVelderBehaviour>();
    const auto inspector = _multiObject->AddComponent<VelderDebugSceneVelderBehaviour>();
    inspector->Client = _clientController;
    inspector->Server = _serverController;
    _navMeshDebugDrawer = _multiObject->AddComponent<Navigation::NavMeshDebugDrawer>();
    _navMeshDebugDrawer->SetNavMesh(_navMesh);
}

void VelderNetworkDebugDrawBehaviour::OnInstantiateObject(const Ref<NetworkVelderEntity>& go) {
    if (IsServerEnabled() && go) {
        AddClientDebugBody(go, _clientController, _serverController);
    }
}

void MultiplayerTestVelderBehaviour::OnStart() {
    _client = Services::Resolve<Network::INetworkClientFactory>()->Create();
    _clientController = Services::Resolve<NetworkClientSceneController>();
    // Without this flag both server fields stay null, and OnInstantiateObject then adds no
    // outlines.
    if (CreateServer) {
        _server = Services::Resolve<Network::INetworkServerFactory>()->Create();
        _serverController = Services::Resolve<NetworkServerSceneController>();
    }
    RegisterClientDebugBehaviour(_clientController, _serverController);
    auto inspector = Velder::FindObjectOfType<VelderDebugSceneVelderBehaviour>();
    // An inspector already in the scene is taken over and pointed at these controllers, so a
    // second is made only when none is found.
    if (!inspector) {
        inspector = Velder::VelderEntity::Create("VelderDebugSceneVelderBehaviour")
                        ->AddComponent<VelderDebugSceneVelderBehaviour>();
    }
    inspector->Client = _clientController;
    inspector->Server = _serverController;
    // The server is started before the client connects, and connecting comes last, so the link
    // behaviour is registered before the client begins to connect.
    if (_server) {
        _server->Start();
    }
    _client->Connect();
}

void MultiplayerTestVelderBehaviour::OnInstantiateObject(const Ref<NetworkVelderEntity>& go) {
    if (go && _serverController) {
        AddClientDebugBody(go, _clientController, _serverController);
    }
}

void MultiplayerTestVelderBehaviour::OnDestroy() {
    // The controller is null if OnStart never ran, and its scene may be missing, so both are
    // checked before this behaviour is taken off the scene's list.
    if (_clientController && _clientController->Scene()) {
        _clientController->Scene()->Behaviours()->Remove(Ref<INetworkSceneBehaviour>(this));
    }
}

} // namespace Tessaro::Multiplayer
