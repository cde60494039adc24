/*
 * Draws network rigid bodies as debug lines, either the body on the behaviour's own object or the
 * one a server scene held at the client's time. Both behaviours end in the shared Draw, which
 * passes itself to the body as the drawer; the body then calls back into DrawLine and
 * DrawTriangle. A missing owner, scene, object or body means nothing is drawn.
 */
#include "framework/multiplayer/debug/debug_rigid_bodies.h"

#include "engine/core/exception.h"
#include "engine/render/debug_lines.h"
#include "framework/multiplayer/controllers/network_client_scene_controller.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/physics/network_physics.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/simulation/physics/physics_value_extensions.h"

namespace Tessaro::Multiplayer {

using Velder::Ref;

namespace {

template <class T>
Ref<T> FromOwnersPool(const Ref<NetworkVelderEntity>& owner) {
    // Clones come from the pool of the owner's context when there is one; a behaviour without an
    // owner or context gets a freshly made object instead.
    return owner && owner->Context() ? owner->Context()->Pool()->Get<T>() : Velder::Make<T>();
}

} // namespace

void BaseVelderDebugNetworkRigidBody::DrawLine(const Host::JVector& start, const Host::JVector& end) {
    Velder::DebugLines::DrawLine(PhysicsModelExtensions::ToVelder(start), PhysicsModelExtensions::ToVelder(end), Color);
}

void BaseVelderDebugNetworkRigidBody::DrawTriangle(const Host::JVector& pos1, const Host::JVector& pos2,
                                                   const Host::JVector& pos3) {
    DrawLine(pos1, pos2);
    DrawLine(pos2, pos3);
    DrawLine(pos3, pos1);
}

void BaseVelderDebugNetworkRigidBody::Draw(NetworkRigidBody& body) {
    // Set on each draw, because the client variant may get its body from a different kept scene
    // every time.
    body.SetEnableDebugDraw(true);
    body.DebugDraw(*this);
}

void VelderDebugNetworkServerRigidBody::OnDrawGizmos() {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    if (const auto body = owner ? owner->GetBehaviour<NetworkRigidBody>() : nullptr) {
        Draw(*body);
    }
}

Ref<Velder::Object> VelderDebugNetworkServerRigidBody::Clone() {
    return FromOwnersPool<VelderDebugNetworkServerRigidBody>(VelderEntity());
}

Ref<VelderDebugNetworkClientRigidBody>
VelderDebugNetworkClientRigidBody::Init(const Ref<NetworkServerSceneController>& server,
                                        const Ref<NetworkClientSceneController>& client) {
    if (!server || !client) {
        // With both missing, the server is the one named.
        const std::string missing = server ? "client" : "server";
        throw Velder::ArgumentNullException(missing, "Argument is null: " + missing);
    }
    Color = Velder::Color::Green;
    _server = server;
    _client = client;
    return Ref<VelderDebugNetworkClientRigidBody>(this);
}

void VelderDebugNetworkClientRigidBody::OnDrawGizmos() {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    if (!owner || !_server || !_client) {
        return;
    }
    // The server's scene is looked up at the client's time rather than taken as it is now, so the
    // outline can be compared with what the client shows without the delay between them.
    const auto scene = _server->GetSceneForTimestamp(_client->ServerTimestamp());
    const auto serverObject = scene ? scene->FindObject(owner->Id) : nullptr;
    if (const auto body = serverObject ? serverObject->GetBehaviour<NetworkRigidBody>() : nullptr) {
        Draw(*body);
    }
}

Ref<Velder::Object> VelderDebugNetworkClientRigidBody::Clone() {
    // Going through Init hands on both controllers and sets the colour again. It also means that
    // cloning a behaviour that was never initialised throws.
    return FromOwnersPool<VelderDebugNetworkClientRigidBody>(VelderEntity())->Init(_server, _client);
}

} // namespace Tessaro::Multiplayer
