/*
 * Runs a server scene and a client scene in one process and checks the debug behaviours that show
 * the server's version of an object beside the client's. The fixture connects the two over the
 * local transport and steps them together, so objects made on the server turn up on the client
 * under the same id. Tests then attach debug behaviours by hand, or let the debug draw behaviour
 * do so, and count the lines added to the engine's global debug list. They also cover the set-up
 * without a server, the marker entities, the gizmo pass and cloning.
 */
#include "engine/render/debug_lines.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/multiplayer/controllers/network_client_scene_controller.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/debug/debug_rigid_bodies.h"
#include "framework/multiplayer/debug/velder_debug_components.h"
#include "framework/multiplayer/debug/velder_network_debug_draw_behaviour.h"
#include "framework/multiplayer/physics/network_physics.h"
#include "framework/network/local/local_network.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "support/lines_added.h"
#include "view_test_support.h"

#include <gmock/gmock.h>

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using Testing::LinesAddedBy;
using ControlType = Tessaro::Physics::PhysicsRigidBody::ControlType;
using Host::JVector;
using Velder::Make;
using Velder::Ref;
using Velder::VelderEntity;

namespace {

/// Binds the two controllers of the test for the behaviours that look them up.
class ControllersInstaller final : public Tessaro::Dependency::SubInstaller {
public:
    ControllersInstaller(Ref<NetworkServerSceneController> server, Ref<NetworkClientSceneController> client)
        : _server(std::move(server)), _client(std::move(client)) {}

    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        // A null server stays unbound, which lets a test stand for a process that has a client but
        // no server.
        if (_server) {
            container.Bind<NetworkServerSceneController>().ToInstance(_server);
        }
        container.Bind<NetworkClientSceneController>().ToInstance(_client);
    }

private:
    Ref<NetworkServerSceneController> _server;
    Ref<NetworkClientSceneController> _client;
};

/// A server with one falling body and a client in the same process, with the engine's debug lines on.
class DebugBehavioursTest : public ViewTest {
protected:
    // Order matters: the transport starts before the client connects, and the physics world joins
    // the scene before a body is attached that refers to it. The closing steps give both objects
    // time to reach the client, which the tests rely on when they look them up by id.
    DebugBehavioursTest() {
        Velder::DebugLines::SetEnabled(true);
        Transport->Start();
        ServerCtrl->Scene()->AddBehaviour(World);
        Body = ServerCtrl->Instantiate(1, Make<Transform>(JVector{0, 5, 0}), false, 0);
        Body->AddBehaviour(FallingBox());
        Plain = ServerCtrl->Instantiate(1, Make<Transform>(JVector{3, 0, 0}), false, 0);
        ClientTransport->Connect();
        Step(5);
    }
    // The debug line switch is global and would otherwise stay on for later tests. Both
    // controllers are disposed before the transport they were built on, the client's side first.
    ~DebugBehavioursTest() override {
        Velder::DebugLines::SetEnabled(false);
        ClientCtrl->Dispose();
        ClientTransport->Dispose();
        ServerCtrl->Dispose();
        Transport->Dispose();
        ServerContext->Pool()->Dispose();
    }

    // The body is tied to World, so it belongs on objects of the server scene, where that world
    // was added.
    Ref<NetworkRigidBody> FallingBox() const {
        const auto body = Make<NetworkRigidBody>();
        body->Init(Make<Tessaro::Physics::PhysicsBoxShape>(), ControlType::Dynamic, World);
        return body;
    }

    // In each round the server updates first, then the client, and then one engine frame runs.
    // Five rounds make 0.1 seconds of game time.
    void Step(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            ServerCtrl->Update(0.02f);
            ClientCtrl->Update(0.02f);
            RunFrames(1);
        }
    }

    // Members are built in the order they are declared, so the transport and the context must stay
    // above the controllers that take them, and the server transport above the client transport.
    Ref<Tessaro::Network::LocalNetworkServer> Transport =
        Make<Tessaro::Network::LocalNetworkServerFactory>()->CreateTyped();
    Ref<NetworkSceneContext> ServerContext = Make<NetworkSceneContext>();
    Ref<NetworkServerSceneController> ServerCtrl = Make<NetworkServerSceneController>(Transport, ServerContext);
    Ref<Tessaro::Network::LocalNetworkClient> ClientTransport = Make<Tessaro::Network::LocalNetworkClient>(Transport);
    Ref<NetworkClientSceneController> ClientCtrl = Make<NetworkClientSceneController>(ClientTransport, Context);
    Ref<NetworkPhysicsWorld> World = Make<NetworkPhysicsWorld>();
    Ref<NetworkVelderEntity> Body;
    // The object without a rigid body, used as the counterexample to Body.
    Ref<NetworkVelderEntity> Plain;
};

} // namespace

TEST_F(DebugBehavioursTest, AClientDebugBodyNeedsBothControllersAndNamesTheMissingOne) {
    const auto body = Make<VelderDebugNetworkClientRigidBody>();
    // When both controllers are missing, the message names the server.
    for (const auto& [server, client, named] :
         {std::tuple{Ref<NetworkServerSceneController>(), Ref<NetworkClientSceneController>(), "server"},
          std::tuple{ServerCtrl, Ref<NetworkClientSceneController>(), "client"},
          std::tuple{Ref<NetworkServerSceneController>(), ClientCtrl, "server"}}) {
        try {
            body->Init(server, client);
            ADD_FAILURE() << named;
        } catch (const Velder::ArgumentException& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(named));
        }
    }
    // Init returns the body itself, so calls can be chained. Green stands for the client's version
    // and red for the server's, and the gizmo pass relies on the difference.
    EXPECT_EQ(body->Init(ServerCtrl, ClientCtrl)->Color, Velder::Color::Green);
    EXPECT_EQ(Make<VelderDebugNetworkServerRigidBody>()->Color, Velder::Color::Red);
}

TEST_F(DebugBehavioursTest, DebugBodiesDrawTheServersBodyForTheClientAndNothingWithoutOne) {
    const auto serverDebug = Body->AddBehaviour(Make<VelderDebugNetworkServerRigidBody>());
    const auto plainDebug = Plain->AddBehaviour(Make<VelderDebugNetworkServerRigidBody>());
    Step(1);
    // A box is twelve edges, drawn as triangles or lines.
    EXPECT_GE(LinesAddedBy([&] { serverDebug->OnDrawGizmos(); }), 12);
    // Without a rigid body on the object there is no shape to draw, which must give no lines
    // rather than an error.
    EXPECT_EQ(LinesAddedBy([&] { plainDebug->OnDrawGizmos(); }), 0);

    // An object has the same id on both sides, so the server's id finds the client's version.
    const auto onClient = ClientCtrl->Scene()->FindObject(Body->Id);
    ASSERT_TRUE(onClient);
    const auto clientDebug =
        onClient->AddBehaviour(Make<VelderDebugNetworkClientRigidBody>()->Init(ServerCtrl, ClientCtrl));
    // With no kept scenes the server's live body is the one drawn.
    EXPECT_GE(LinesAddedBy([&] { clientDebug->OnDrawGizmos(); }), 12);
    const auto plainOnClient = ClientCtrl->Scene()->FindObject(Plain->Id);
    const auto none =
        plainOnClient->AddBehaviour(Make<VelderDebugNetworkClientRigidBody>()->Init(ServerCtrl, ClientCtrl));
    // The server's version of this object has no body either, so the client's debug body finds
    // nothing to draw.
    EXPECT_EQ(LinesAddedBy([&] { none->OnDrawGizmos(); }), 0);
}

TEST_F(DebugBehavioursTest, TheDebugDrawSetsUpOnlyWithAServerAndGivesDebugBodiesToObjectsWithBodies) {
    // The global asset lists no installers, so the controllers come solely from the installs made
    // below.
    WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml",
               "type: GlobalDependencyConfigurer\nInstallers: []");
    Tessaro::Dependency::Services::Instance()->Install(Make<ControllersInstaller>(nullptr, ClientCtrl));
    const auto idle = Make<VelderNetworkDebugDrawBehaviour>();
    // Without a bound server, OnStart must leave no trace: no object is kept and no entity named
    // Multiplayer is created.
    idle->OnStart();
    EXPECT_FALSE(idle->IsServerEnabled());
    EXPECT_FALSE(idle->MultiObject());
    EXPECT_FALSE(VelderEntity::Find("Multiplayer"));

    // Now that the server is bound as well, OnStart of a new behaviour completes the set-up and
    // joins the client's scene.
    Tessaro::Dependency::Services::Instance()->Install(Make<ControllersInstaller>(ServerCtrl, ClientCtrl));
    const auto draw = Make<VelderNetworkDebugDrawBehaviour>();
    draw->OnStart();
    ASSERT_TRUE(draw->MultiObject());
    EXPECT_TRUE(draw->MultiObject()->GetComponent<VelderDebugSceneVelderBehaviour>()->ServerScene());
    EXPECT_EQ(draw->MultiObject()->GetComponent<VelderDebugSceneVelderBehaviour>()->ClientScene(), ClientCtrl->Scene());
    EXPECT_TRUE(ClientCtrl->Scene()->Behaviours()->Contains(Ref<INetworkSceneBehaviour>(draw)));

    // Objects that arrive now get the link to their server version, and a debug body when that has a body.
    const auto falling = ServerCtrl->Instantiate(1, Make<Transform>(JVector{0, 9, 0}), false, 0);
    // The body is attached before the next step, so it is already in place on the server when the
    // client first receives the object.
    falling->AddBehaviour(FallingBox());
    const auto still = ServerCtrl->Instantiate(2, Make<Transform>(JVector{-3, 0, 0}), false, 0);
    Step(6);
    const auto fallingOnClient = ClientCtrl->Scene()->FindObject(falling->Id);
    const auto stillOnClient = ClientCtrl->Scene()->FindObject(still->Id);
    ASSERT_TRUE(fallingOnClient && stillOnClient);
    EXPECT_TRUE(fallingOnClient->GetBehaviour<VelderDebugNetworkClientRigidBody>());
    EXPECT_FALSE(stillOnClient->GetBehaviour<VelderDebugNetworkClientRigidBody>());
    // The object without a body still gets its link to the server's version; just the debug body
    // is withheld.
    EXPECT_EQ(stillOnClient->GetBehaviour<VelderNetworkClientDebugBehaviour>()->ServerObject(), still);
}

TEST_F(DebugBehavioursTest, MarkersStartInactiveFollowBothVersionsAndGoWithTheComponent) {
    const auto onClient = ClientCtrl->Scene()->FindObject(Plain->Id);
    ASSERT_TRUE(onClient);
    const auto link = onClient->AddBehaviour(Make<VelderNetworkClientDebugBehaviour>()->Init(ClientCtrl, ServerCtrl));
    onClient->AddBehaviour(Make<VelderViewBehaviour>()->Init("Prefabs/ball", Pool));
    // One step lets the view appear, along with the debug component that carries the link. The
    // markers are checked after a further step.
    Step(1);
    const auto view = onClient->GetBehaviour<VelderViewBehaviour>()->View();
    ASSERT_TRUE(view);
    const auto debug = view->GetComponent<VelderDebugVelderBehaviour>();
    ASSERT_TRUE(debug);
    EXPECT_EQ(debug->NetworkBehaviour, link);
    Step(1);
    ASSERT_TRUE(debug->ClientTransform() && debug->ServerTransform());
    // The markers exist from the start but stay switched off, so they do not show until someone
    // activates them.
    EXPECT_FALSE(debug->ClientTransform()->Entity()->IsActiveSelf());
    EXPECT_EQ(debug->ClientTransform()->Entity()->Name(), "Client");

    Plain->Transform->Position = {3, 2, 0};
    Plain->Transform->Scale = {2, 1, 1};
    onClient->Transform->Position = {1, 1, 1};
    // A bare engine frame, not Step: the controllers do not update, so the client's position set
    // by hand stays different from the server's and each marker can be told apart.
    RunFrames(1);
    EXPECT_EQ(debug->ServerTransform()->Position(), Velder::Vector3(3, 2, 0));
    EXPECT_EQ(debug->ServerTransform()->LocalScale(), Velder::Vector3(2, 1, 1));
    EXPECT_EQ(debug->ClientTransform()->Position(), Velder::Vector3(1, 1, 1));

    // Fetched before the component is destroyed, since the component is the way to reach the
    // marker.
    const auto clientMarker = debug->ClientTransform()->Entity();
    Velder::Destroy(debug);
    RunFrames(1);
    // A reference to a destroyed entity tests as false, which shows that the marker went with its
    // component.
    EXPECT_FALSE(clientMarker);
}

TEST_F(DebugBehavioursTest, TheGizmoPassDrawsTheDebugBehavioursOfBothVersionsOncePerPass) {
    const auto serverDebug = Body->AddBehaviour(Make<VelderDebugNetworkServerRigidBody>());
    const auto onClient = ClientCtrl->Scene()->FindObject(Body->Id);
    ASSERT_TRUE(onClient);
    const auto link = onClient->AddBehaviour(Make<VelderNetworkClientDebugBehaviour>()->Init(ClientCtrl, ServerCtrl));
    const auto clientDebug =
        onClient->AddBehaviour(Make<VelderDebugNetworkClientRigidBody>()->Init(ServerCtrl, ClientCtrl));
    Step(1);
    // Each body is drawn alone first, so the gizmo pass can be compared with the exact sum instead
    // of a fixed number.
    const int serverLines = LinesAddedBy([&] { serverDebug->OnDrawGizmos(); });
    const int clientLines = LinesAddedBy([&] { clientDebug->OnDrawGizmos(); });
    ASSERT_GE(serverLines, 12);
    ASSERT_GE(clientLines, 12);

    const auto debug = VelderEntity::Create("Inspected")->AddComponent<VelderDebugVelderBehaviour>();
    // Without a link the component has neither version to draw.
    EXPECT_EQ(LinesAddedBy([&] { debug->DrawGizmos(); }), 0);
    debug->NetworkBehaviour = link;
    // The reused list starts afresh on every pass, so a second pass draws no more than the first.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(LinesAddedBy([&] { debug->DrawGizmos(); }), clientLines + serverLines) << pass;
    }
    // The client version first, in green, then the server version in red.
    const auto lines = Velder::DebugLines::Lines();
    ASSERT_GE(std::ssize(lines), clientLines + serverLines);
    // Steps back over the last pass alone. With 12 client and 12 server lines it lands 24 from the
    // end, and 12 further on is the first server line.
    const auto pass = lines.end() - clientLines - serverLines;
    EXPECT_EQ(pass->color, Velder::Color::Green);
    EXPECT_EQ((pass + clientLines)->color, Velder::Color::Red);
}

TEST_F(DebugBehavioursTest, ACopyOfADebugBodyKeepsItsColourAndItsControllers) {
    const auto serverDebug = Body->AddBehaviour(Make<VelderDebugNetworkServerRigidBody>());
    const auto serverCopy = serverDebug->Clone().As<VelderDebugNetworkServerRigidBody>();
    ASSERT_TRUE(serverCopy);
    EXPECT_NE(serverCopy, serverDebug);
    EXPECT_EQ(serverCopy->Color, Velder::Color::Red);
    // A server debug body needs no controllers, so it can be cloned before it is attached to an
    // object.
    EXPECT_TRUE(Make<VelderDebugNetworkServerRigidBody>()->Clone()) << "without an owner it is a new one";

    const auto onClient = ClientCtrl->Scene()->FindObject(Body->Id);
    ASSERT_TRUE(onClient);
    const auto clientDebug = Make<VelderDebugNetworkClientRigidBody>()->Init(ServerCtrl, ClientCtrl);
    const auto clientCopy = clientDebug->Clone().As<VelderDebugNetworkClientRigidBody>();
    ASSERT_TRUE(clientCopy);
    EXPECT_EQ(clientCopy->Color, Velder::Color::Green);
    // The copy is attached, not the original, so the lines drawn below prove that the controllers
    // were carried over.
    onClient->AddBehaviour(clientCopy);
    Step(1);
    EXPECT_GE(LinesAddedBy([&] { clientCopy->OnDrawGizmos(); }), 12)
        << "it draws the server's body as the original would";
    // A client debug body that was never given its controllers cannot be cloned; this is the same
    // error that Init raises for a missing one.
    EXPECT_THROW(Make<VelderDebugNetworkClientRigidBody>()->Clone(), Velder::ArgumentException);
}
