/*
 * Links a client object's view to the client and server versions of that object, so both can be
 * inspected side by side. The network behaviour holds the two controllers and, on start, attaches
 * a component to the view that points back to it. That component asks the network behaviour for
 * both objects on each update and gizmo pass instead of keeping them, so an object that is gone is
 * simply skipped. A separate component exposes the two controllers' scenes.
 */
#include "framework/multiplayer/debug/velder_debug_components.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/multiplayer/controllers/network_client_scene_controller.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/debug/debug_rigid_bodies.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/multiplayer/views/velder_view_behaviour.h"
#include "framework/simulation/physics/physics_value_extensions.h"

namespace Tessaro::Multiplayer {

using Velder::Ref;

Ref<VelderNetworkClientDebugBehaviour>
VelderNetworkClientDebugBehaviour::Init(const Ref<NetworkClientSceneController>& client,
                                        const Ref<NetworkServerSceneController>& server) {
    // Neither controller is checked: a null server is allowed and makes ServerObject return null.
    _client = client;
    _server = server;
    return Ref<VelderNetworkClientDebugBehaviour>(this);
}

Ref<NetworkVelderEntity> VelderNetworkClientDebugBehaviour::ServerObject() const {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    // Looked up by id on each call, so the result follows the server's current objects and no
    // reference to one is held here.
    return _server && owner ? _server->FindObject(owner->Id) : nullptr;
}

void VelderNetworkClientDebugBehaviour::OnStart() {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    const auto viewBehaviour = owner ? owner->GetBehaviour<VelderViewBehaviour>() : nullptr;
    const auto view = viewBehaviour ? viewBehaviour->GetOrInstantiateView() : nullptr;
    if (view) {
        // An existing component is reused and only its link is replaced, so starting again on the
        // same view does not stack a second one. Without a view behaviour or a view, nothing is
        // attached.
        view->GetOrAddComponent<VelderDebugVelderBehaviour>()->NetworkBehaviour =
            Ref<VelderNetworkClientDebugBehaviour>(this);
    }
}

Ref<Velder::Object> VelderNetworkClientDebugBehaviour::Clone() {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    const auto clone = owner && owner->Context() ? owner->Context()->Pool()->Get<VelderNetworkClientDebugBehaviour>()
                                                 : Velder::Make<VelderNetworkClientDebugBehaviour>();
    // The clone shares both controllers but looks up its objects through its own owner, so it
    // serves whichever object it is added to.
    return clone->Init(_client, _server);
}

void VelderDebugVelderBehaviour::UpdateVelderTransform(const Transform& t, Velder::Transform& ut) {
    // Position and rotation are set directly, while scale goes in as local scale, so a scaled
    // parent would still affect the marker's final size.
    ut.SetPosition(PhysicsModelExtensions::ToVelder(t.Position));
    ut.SetRotation(PhysicsModelExtensions::ToVelder(t.Rotation));
    ut.SetLocalScale(PhysicsModelExtensions::ToVelder(t.Scale));
}

Ref<NetworkClientSceneController> VelderDebugVelderBehaviour::Client() const {
    return NetworkBehaviour ? NetworkBehaviour->Client() : nullptr;
}

Ref<NetworkServerSceneController> VelderDebugVelderBehaviour::Server() const {
    return NetworkBehaviour ? NetworkBehaviour->Server() : nullptr;
}

Ref<NetworkVelderEntity> VelderDebugVelderBehaviour::ClientObject() const {
    return NetworkBehaviour ? NetworkBehaviour->ClientObject() : nullptr;
}

Ref<NetworkVelderEntity> VelderDebugVelderBehaviour::ServerObject() const {
    return NetworkBehaviour ? NetworkBehaviour->ServerObject() : nullptr;
}

Ref<Velder::Transform> VelderDebugVelderBehaviour::ClientTransform() const {
    // Null until Start has created the marker, and also when no client controller is linked.
    return Client() && _clientObject ? _clientObject->GetTransform() : nullptr;
}

Ref<Velder::Transform> VelderDebugVelderBehaviour::ServerTransform() const {
    return Server() && _serverObject ? _serverObject->GetTransform() : nullptr;
}

void VelderDebugVelderBehaviour::Start() {
    _behaviours.reserve(FinderSettings::DefaultListCapacity);
    // The loop runs over the addresses of the two fields so that it can assign them; comparing the
    // address picks the marker's name.
    for (auto* marker : {&_clientObject, &_serverObject}) {
        *marker = Velder::VelderEntity::Create(marker == &_clientObject ? "Client" : "Server", GetTransform());
        (*marker)->SetActive(false);
    }
}

void VelderDebugVelderBehaviour::Update() {
    if (!NetworkBehaviour) {
        return;
    }
    // Each side is handled on its own: if the server has no object of this id, its marker keeps
    // its last transform while the client's goes on moving.
    if (const auto go = ClientObject(); go && _clientObject) {
        UpdateVelderTransform(*go->Transform, *_clientObject->GetTransform());
    }
    if (const auto go = ServerObject(); go && _serverObject) {
        UpdateVelderTransform(*go->Transform, *_serverObject->GetTransform());
    }
}

void VelderDebugVelderBehaviour::DrawGizmos() {
    DrawDebugBehaviours(ClientObject());
    DrawDebugBehaviours(ServerObject());
}

void VelderDebugVelderBehaviour::DrawDebugBehaviours(const Ref<NetworkVelderEntity>& go) {
    if (!go || !go->Behaviours()) {
        return;
    }
    // The list is a field, so its storage is reused from one gizmo pass to the next, for the
    // client's object and then for the server's.
    go->Behaviours()->GetAll(_behaviours);
    for (const auto& behaviour : _behaviours) {
        behaviour->OnDrawGizmos();
    }
}

void VelderDebugVelderBehaviour::OnDestroy() {
    for (const auto& marker : {_clientObject, _serverObject}) {
        // A marker is null if Start never ran, for instance when the component is destroyed before
        // its first frame.
        if (marker) {
            Velder::Destroy(marker);
        }
    }
}

Ref<NetworkScene> VelderDebugSceneVelderBehaviour::ClientScene() const {
    return Client ? Client->Scene() : nullptr;
}

Ref<NetworkScene> VelderDebugSceneVelderBehaviour::ServerScene() const {
    return Server ? Server->Scene() : nullptr;
}

} // namespace Tessaro::Multiplayer
