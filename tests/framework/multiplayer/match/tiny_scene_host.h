#pragma once

#include "engine/core/object.h"
#include "framework/data/records/network_shareable.h"
#include "host/physics/j_vector.h"

#include <string>
#include <vector>

namespace Velder {
class VelderEntity;
}
namespace Tessaro::Dependency {
class DependencyContainer;
}
namespace Tessaro::Multiplayer {
class NetworkPhysicsWorld;
class NetworkSceneMemento;
class NetworkServerSceneController;
class NetworkVelderEntity;
class VelderNetworkClientSceneController;
class VelderViewPool;
} // namespace Tessaro::Multiplayer
namespace Tessaro::Network {
class LocalNetworkServerFactory;
}
namespace Tessaro::Utils {
class UpdateScheduler;
}

namespace Testing {

/// The kinds of object of the tiny scene match.
namespace SceneKind {
/// Falls under the server's physics; players see it move smoothly.
inline constexpr std::uint8_t Ball = 1;
/// Stands where it is put; players nudge it.
inline constexpr std::uint8_t Crate = 2;
/// The floor that balls come to rest on; players show nothing of it.
inline constexpr std::uint8_t Ground = 3;
} // namespace SceneKind

/// A player's action: moves an object along x.
class Nudge final : public Velder::Object, public Tessaro::IO::INetworkShareable {
public:
    static constexpr std::uint8_t Code = 20;

    Nudge() = default;
    Nudge(int target, float distance) : Target(target), Distance(distance) {}

    void Serialize(Tessaro::IO::IWriter& writer) const override;
    void Deserialize(Tessaro::IO::IReader& reader) override;

    int Target = 0;
    float Distance = 0;
};

/// Applies nudges to the scene it is given, and counts them.
class NudgeRules final : public Velder::Object {
public:
    void OnNudge(const Velder::Ref<Tessaro::Multiplayer::NetworkSceneMemento>& memento,
                 const Velder::Ref<Nudge>& nudge);

    int Applied = 0;
};

/// One player's device, with its own container.
class ScenePlayer final : public Velder::Object {
public:
    /// The view of the player's copy of an object, or none.
    Velder::Ref<Velder::VelderEntity> ViewOf(int id) const;

    Velder::Ref<Tessaro::Dependency::DependencyContainer> Container;
    Velder::Ref<Tessaro::Multiplayer::VelderNetworkClientSceneController> Controller;
    Velder::Ref<NudgeRules> Rules = Velder::Make<NudgeRules>();
};

/// Hosts a tiny replicated-scene match as a hosting program and its players' devices would: each side is a container
/// assembled from an installer list, all in one process over the in-process transport. The server runs a physics
/// world, bound for the server's scene.
class TinySceneHost final : public Velder::Object {
public:
    /// Both sides assemble from the same list.
    explicit TinySceneHost(std::string installers = "Installers/TinySceneMatch");
    ~TinySceneHost() override;

    /// A new player, connected, its controller restarted and its game registered.
    Velder::Ref<ScenePlayer> Join();
    /// One frame of the hosting program, every device and the engine.
    void Frame(float dt = 1.0f / 60);
    void Run(float seconds, float dt = 1.0f / 60);
    /// A wide slab whose top is at height 0.
    Velder::Ref<Tessaro::Multiplayer::NetworkVelderEntity> LayGround();
    /// A ball that the server's physics lets fall from there.
    Velder::Ref<Tessaro::Multiplayer::NetworkVelderEntity> DropBall(Host::JVector at);
    Velder::Ref<Tessaro::Multiplayer::NetworkVelderEntity> PlaceCrate(Host::JVector at);
    /// The player's copy of the server's scene holds the server's objects, each where the server has it within what
    /// the wire keeps: moves within the transforms' tolerance are not sent, and positions travel in 1/64ths.
    bool SeesTheServersScene(const ScenePlayer& player) const;
    bool AllSeeTheServersScene() const;
    void Dispose();

    Velder::Ref<Tessaro::Multiplayer::NetworkServerSceneController> Server;
    Velder::Ref<Tessaro::Multiplayer::NetworkPhysicsWorld> World;
    Velder::Ref<NudgeRules> ServerRules = Velder::Make<NudgeRules>();
    std::vector<Velder::Ref<ScenePlayer>> Players;

private:
    Velder::Ref<Tessaro::Dependency::DependencyContainer> Assemble();
    void RegisterGame(ScenePlayer& player);

    std::string _installers;
    Velder::Ref<Tessaro::Utils::UpdateScheduler> _scheduler;
    Velder::Ref<Tessaro::Network::LocalNetworkServerFactory> _transport;
    Velder::Ref<Tessaro::Multiplayer::VelderViewPool> _views;
    Velder::Ref<Tessaro::Dependency::DependencyContainer> _serverContainer;
};

} // namespace Testing
