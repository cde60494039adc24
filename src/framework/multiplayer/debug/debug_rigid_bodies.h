#pragma once

#include "engine/core/maths/color.h"
#include "framework/multiplayer/behaviours/network_behaviour.h"
#include "host/physics/debug_drawer.h"

/// How many entries the debug tools' reused lists have room for at first.
struct FinderSettings {
    static constexpr int DefaultListCapacity = 20;
};

namespace Velder {
class VelderEntity;
}

namespace Tessaro::Multiplayer {

class NetworkClientSceneController;
class NetworkRigidBody;
class NetworkServerSceneController;

/// A behaviour that draws itself in the engine's gizmo pass.
class IVelderDebugBehaviour {
public:
    virtual ~IVelderDebugBehaviour() = default;
    virtual void OnDrawGizmos() = 0;
};

/// A behaviour that also knows the engine entity of its object.
class IVelderNetworkBehaviour {
public:
    virtual ~IVelderNetworkBehaviour() = default;
    virtual void OnStart(const Velder::Ref<NetworkVelderEntity>& ngo, const Velder::Ref<Velder::VelderEntity>& go) = 0;
    virtual void Update(float dt) = 0;
    virtual void OnDestroy() = 0;
};

/// Draws a physics body's wire frame as debug lines of one colour.
class BaseVelderDebugNetworkRigidBody : public Host::IDebugDrawer {
public:
    void DrawLine(const Host::JVector& start, const Host::JVector& end) override;
    void DrawPoint(const Host::JVector&) override {}
    void DrawTriangle(const Host::JVector& pos1, const Host::JVector& pos2, const Host::JVector& pos3) override;

    Velder::Color Color = Velder::Color::White;

protected:
    /// Turns on the body's debug drawing and lets it draw itself here.
    void Draw(NetworkRigidBody& body);
};

/// Draws, in red, the body of the server object that it belongs to.
class VelderDebugNetworkServerRigidBody final : public NetworkBehaviour,
                                                public BaseVelderDebugNetworkRigidBody,
                                                public IVelderDebugBehaviour {
public:
    VelderDebugNetworkServerRigidBody() { Color = Velder::Color::Red; }

    void OnDrawGizmos() override;
    Velder::Ref<Velder::Object> Clone() override;
};

/// Draws, in green, the body that the server's object of the same id had at the time the client shows.
class VelderDebugNetworkClientRigidBody final : public NetworkBehaviour,
                                                public BaseVelderDebugNetworkRigidBody,
                                                public IVelderDebugBehaviour {
public:
    /// Both are required: throws `ArgumentException` naming the first that is missing.
    Velder::Ref<VelderDebugNetworkClientRigidBody> Init(const Velder::Ref<NetworkServerSceneController>& server,
                                                        const Velder::Ref<NetworkClientSceneController>& client);

    void OnDrawGizmos() override;
    Velder::Ref<Velder::Object> Clone() override;

private:
    Velder::Ref<NetworkServerSceneController> _server;
    Velder::Ref<NetworkClientSceneController> _client;
};

} // namespace Tessaro::Multiplayer
