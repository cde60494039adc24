/*
 * Runs a server and its players in one process, each side with its own container filled from the
 * same installer asset. Scheduler, in-process transport and view pool are shared, so Frame can
 * move every side on together. The constructor starts the server, Join adds a player that is ready
 * to play, and the object methods create things on the server, which reach the players by
 * replication. SeesTheServersScene then compares a player's copy with the original.
 */
#include "framework/multiplayer/match/tiny_scene_host.h"

#include "engine/assets/resources.h"
#include "engine/core/exception.h"
#include "engine/scene/frame_loop.h"
#include "framework/backend/crash/base_crash_reporter.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/dependency/global_dependency_configurer.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/interpolation/constant_speed_network_interpolate.h"
#include "framework/multiplayer/physics/network_physics.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/multiplayer/views/velder_network_client_scene_controller.h"
#include "framework/multiplayer/views/velder_view_behaviour.h"
#include "framework/multiplayer/views/velder_view_pool.h"
#include "framework/network/local/local_network.h"
#include "framework/network/simulated/simulate_network.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Multiplayer;
using ControlType = Tessaro::Physics::PhysicsRigidBody::ControlType;

namespace Testing {

namespace {

/// How far a ball may be from where the server says before it jumps there.
constexpr double SnapDistance = 3;

// Every container has the host's scheduler bound, so the updateables of all sides end up in one
// list and a single pass in Frame reaches them.
void Schedule(Dependency::IResolutionContainer& container, const Ref<Utils::IDeltaUpdateable<>>& updateable) {
    container.Resolve<Utils::IUpdateScheduler>()->Add(updateable);
}

} // namespace

void Nudge::Serialize(IO::IWriter& writer) const {
    // Written as exactly 32 bits to match ReadInt32 in Deserialize, which must read the fields in
    // this same order.
    writer.Write(static_cast<std::int32_t>(Target));
    writer.Write(Distance);
}

void Nudge::Deserialize(IO::IReader& reader) {
    Target = reader.ReadInt32();
    Distance = reader.ReadSingle();
}

void NudgeRules::OnNudge(const Ref<NetworkSceneMemento>& memento, const Ref<Nudge>& nudge) {
    // Counted before the lookup, so a nudge whose target has been destroyed counts as applied too.
    // Server and players register separate rules objects, which keeps predictions out of the
    // server's count.
    ++Applied;
    if (const auto go = memento->CurrentScene->FindObject(nudge->Target)) {
        go->Transform->Position.X += nudge->Distance;
    }
}

Ref<VelderEntity> ScenePlayer::ViewOf(int id) const {
    // Each step may come up empty: no scene before the first restart, no object with this id, or
    // one without a view, such as the ground.
    const auto scene = Controller->Scene();
    const auto go = scene ? scene->FindObject(id) : nullptr;
    const auto view = go ? go->GetBehaviour<VelderViewBehaviour>() : nullptr;
    return view ? view->View() : nullptr;
}

TinySceneHost::TinySceneHost(std::string installers)
    : _installers(std::move(installers)),
      _scheduler(Make<Utils::UpdateScheduler>()),
      _transport(Make<Network::LocalNetworkServerFactory>()),
      _views(Make<VelderViewPool>("")) {
    // Created before the container is assembled because it is bound there and later handed to the
    // bodies of ground and balls.
    World = Make<NetworkPhysicsWorld>();
    _serverContainer = Assemble();
    // The server's scene steps the physics world, as a scene behaviour of the server's side.
    _serverContainer->Bind<INetworkSceneBehaviour>("Server").ToInstance(World);
    Server = _serverContainer->Resolve<NetworkServerSceneController>();
    // Players predict their actions, so updates must say how many of each player's the server has applied. The
    // setting is taken at a restart, which begins a new scene: the server side's scene behaviours join it again.
    Server->ServerConfig.EnablePrediction = true;
    Server->Restart(Server->NetworkServer());
    for (const auto& behaviour : _serverContainer->ResolveList<INetworkSceneBehaviour>("Server")) {
        Server->Scene()->AddBehaviour(behaviour);
    }
    Server->RegisterAction<Nudge>(Nudge::Code, {ServerRules, &NudgeRules::OnNudge});
    // Started last, so the prediction setting, the scene behaviours and the nudge action are in
    // place before a player can connect.
    Server->NetworkServer()->Start();
}

TinySceneHost::~TinySceneHost() {
    Dispose();
}

Ref<Dependency::DependencyContainer> TinySceneHost::Assemble() {
    const auto container = Make<Dependency::DependencyContainer>();
    // What the host gives every side: its frame, its crash reports, and the one in-process transport.
    container->Bind<Utils::IUpdateScheduler>().ToInstance(_scheduler);
    container->Bind<Crash::ICrashReporter>().ToInstance(Make<Crash::EmptyCrashReporter>());
    container->Bind<Network::LocalNetworkServerFactory>(2).ToInstance(_transport);
    // Listens before anything is installed or resolved, so that no updateable misses the
    // scheduler.
    container->Listen<Utils::IDeltaUpdateable<>>().Then(&Schedule);
    const auto list = Resources::Load<Dependency::GlobalDependencyConfigurer>(_installers);
    // A wrong path shows up as null here; throwing names the asset instead of failing later on an
    // unbound type.
    if (!list) {
        throw InvalidOperationException("There is no installer list at " + _installers);
    }
    container->Install(list);
    return container;
}

Ref<ScenePlayer> TinySceneHost::Join() {
    const auto player = Make<ScenePlayer>();
    player->Container = Assemble();
    player->Controller = player->Container->Resolve<VelderNetworkClientSceneController>();
    // The controller comes stopped; its game is registered anew after every restart.
    player->Controller->Restart(player->Controller->Client());
    // Done before connecting, so the kinds and the action are known when the first scene arrives.
    RegisterGame(*player);
    player->Controller->Client()->Connect();
    // Added only once everything has succeeded, because Dispose relies on each listed player
    // having a controller and a container.
    Players.push_back(player);
    return player;
}

void TinySceneHost::RegisterGame(ScenePlayer& player) {
    const auto& ctrl = player.Controller;
    ctrl->RegisterAction<Nudge>(Nudge::Code, {player.Rules, &NudgeRules::OnNudge});
    const auto owner = Make<NetworkVelderEntity>(ctrl->Context());
    // A ball needs its view as well as the interpolator, which throws on an object without one.
    // The crate gets a view only and so follows its transform directly, and the ground has nothing
    // to register.
    ctrl->RegisterBehaviour(SceneKind::Ball, owner, Make<VelderViewBehaviour>()->Init("Prefabs/ball", _views));
    ctrl->RegisterBehaviour(SceneKind::Ball, owner,
                            Make<ConstantSpeedNetworkInterpolate>()->Init(nullptr, SnapDistance, true, 0));
    ctrl->RegisterBehaviour(SceneKind::Crate, owner, Make<VelderViewBehaviour>()->Init("Prefabs/crate", _views));
}

Ref<NetworkVelderEntity> TinySceneHost::LayGround() {
    // Centred half a unit down, so that a box 1 unit high has its top at height 0.
    const auto go =
        Server->Instantiate(SceneKind::Ground, Make<Multiplayer::Transform>(Host::JVector{0, -0.5f, 0}), false, 0);
    const auto body = Make<NetworkRigidBody>();
    body->Init(Make<Physics::PhysicsBoxShape>(Host::JVector{100, 1, 100}), ControlType::Static, World);
    go->AddBehaviour(body);
    return go;
}

Ref<NetworkVelderEntity> TinySceneHost::DropBall(Host::JVector at) {
    const auto go = Server->Instantiate(SceneKind::Ball, Make<Multiplayer::Transform>(at), false, 0);
    // The body exists on the server alone; the players' balls merely follow the transforms they
    // are sent.
    const auto body = Make<NetworkRigidBody>();
    body->Init(Make<Physics::PhysicsBoxShape>(), ControlType::Dynamic, World);
    go->AddBehaviour(body);
    return go;
}

Ref<NetworkVelderEntity> TinySceneHost::PlaceCrate(Host::JVector at) {
    // Without a body the crate neither falls nor collides, so only nudges move it.
    return Server->Instantiate(SceneKind::Crate, Make<Multiplayer::Transform>(at), false, 0);
}

void TinySceneHost::Frame(float dt) {
    // A simulated server holds messages back until its host moves its clock on.
    if (const auto simulated = Server->NetworkServer().As<Network::SimulateNetworkServer>()) {
        simulated->Update(dt);
    }
    // Controllers run before the engine's frame, so the views are handled with the state that this
    // step has just produced.
    _scheduler->Update(dt, dt);
    FrameLoop::RunFrame(dt);
}

void TinySceneHost::Run(float seconds, float dt) {
    // Runs whole frames until the time is covered: 0.05 s at a dt of 0.02 takes three, beginning
    // at 0, 0.02 and 0.04. A dt of zero would never end, and zero seconds run no frame.
    for (float elapsed = 0; elapsed < seconds; elapsed += dt) {
        Frame(dt);
    }
}

bool TinySceneHost::SeesTheServersScene(const ScenePlayer& player) const {
    // The positions need not be identical; this is the slack allowed on each axis by itself, not
    // on the distance.
    constexpr float Kept = Multiplayer::Transform::Tolerance + 1.0f / 64;
    const auto near = [](const Host::JVector& a, const Host::JVector& b) {
        return std::abs(a.X - b.X) <= Kept && std::abs(a.Y - b.Y) <= Kept && std::abs(a.Z - b.Z) <= Kept;
    };
    // Compares with ServerScene() and not with Scene(), which an action predicted by the player
    // changes at once.
    const auto& copy = player.Controller->ServerScene();
    // With equal counts, finding every server object by its id also rules out extras. Without this
    // check, a destroyed ball that lingers at the player would go unnoticed.
    if (copy->ObjectsCount() != Server->Scene()->ObjectsCount()) {
        return false;
    }
    return std::ranges::all_of(Server->GetObjectEnumerator(), [&](const Ref<NetworkVelderEntity>& go) {
        const auto seen = copy->FindObject(go->Id);
        return seen && seen->Type == go->Type && near(seen->Transform->Position, go->Transform->Position);
    });
}

bool TinySceneHost::AllSeeTheServersScene() const {
    // With no players joined this is true.
    return std::ranges::all_of(Players,
                               [this](const Ref<ScenePlayer>& player) { return SeesTheServersScene(*player); });
}

void TinySceneHost::Dispose() {
    // Controllers, transports and their listeners hold each other until they are disposed.
    for (const Ref<ScenePlayer>& player : Players) {
        // Fetched before the controller is disposed, since the transport is disposed after it.
        const auto client = player->Controller->Client();
        // Taken off the scheduler first, so that no later pass updates a disposed controller.
        _scheduler->Remove(Ref<Utils::IDeltaUpdateable<>>(player->Controller));
        player->Controller->Dispose();
        client->Dispose();
        player->Container->Dispose();
    }
    // The empty list and the cleared server container let Dispose run twice, as it does when the
    // destructor follows an explicit call.
    Players.clear();
    if (_serverContainer) {
        const auto server = Server->NetworkServer();
        _scheduler->Remove(Ref<Utils::IDeltaUpdateable<>>(Server));
        Server->Dispose();
        server->Dispose();
        // The in-process server keeps its receiver after it is disposed.
        const auto local = _transport->Create();
        local->Dispose();
        local->RegisterReceiver(nullptr);
        _serverContainer->Dispose();
        _serverContainer = nullptr;
    }
    // Removed entries stay with the scheduler until its next pass, so an empty one makes it let go
    // of the controllers now.
    _scheduler->Update(0, 0);
}

} // namespace Testing
