/*
 * Runs whole scenes of bodies through the physics world and checks what their collision listeners
 * hear and where the bodies end up. Time moves only through Update, often in the sixtieth steps of
 * the shared helper, while the reports gather in recorders that are read afterwards. The usual
 * scene drops a ball on a fixed floor; others use kinematic bodies, meshes, resized shapes or
 * listeners that throw. A body has to join the world before there is an engine body to place, push
 * or wake.
 */
#include "physics_test_support.h"

#include "engine/core/exception.h"
#include "support/missing_argument.h"
#include "support/written.h"

#include <gmock/gmock.h>

using namespace PhysicsTesting;
using Host::JVector;
using testing::ElementsAre;
using Type = PhysicsRigidBody::ControlType;
using Velder::Make;
using Velder::Ref;

namespace {

struct Scene {
    Scene() {
        floor = AddBody(world, Make<PhysicsBoxShape>(JVector{10, 1, 10}), Type::Static, {0, 0, 0});
        floorHeard->Listen(*floor);
    }

    Ref<PhysicsRigidBody> Drop(int layer = 0) {
        auto ball = AddBody(world, Make<PhysicsSphereShape>(0.5f), Type::Dynamic, {0, 4, 0}, layer);
        ballHeard->Listen(*ball);
        return ball;
    }

    Ref<PhysicsWorld> world = Make<PhysicsWorld>(false);
    Ref<PhysicsRigidBody> floor;
    Ref<Heard> floorHeard = Make<Heard>();
    Ref<Heard> ballHeard = Make<Heard>();
};

TEST(LayerCollisionMatrix, LayersMeetThemselvesAndWhomTheyAreToldSymmetrically) {
    LayerCollisionMatrix matrix;
    EXPECT_TRUE(matrix.IsCollisionEnabled(4, 4));
    EXPECT_FALSE(matrix.IsCollisionEnabled(4, 5));
    matrix.SetCollisionBetweenLayers(2, 5, true);
    EXPECT_TRUE(matrix.IsCollisionEnabled(2, 5));
    EXPECT_TRUE(matrix.IsCollisionEnabled(5, 2));
    matrix.SetCollisionBetweenLayers(5, 2, false);
    EXPECT_FALSE(matrix.IsCollisionEnabled(2, 5));
    // Turning a layer off against itself changes nothing: it goes on meeting itself.
    matrix.SetCollisionBetweenLayers(3, 3, false);
    EXPECT_TRUE(matrix.IsCollisionEnabled(3, 3));
    EXPECT_THROW(matrix.IsCollisionEnabled(0, 32), Velder::OutOfRangeException);
    EXPECT_THROW(matrix.SetCollisionBetweenLayers(-1, 2, true), Velder::OutOfRangeException);
}

TEST(LayerCollisionMatrix, MasksCountOnlyTheLowFiveBitsOfTheLayer) {
    // 0x24 is 100100 in binary, so bits 2 and 5 are set and bit 3 is not.
    EXPECT_TRUE(LayerCollisionMatrix::IsMaskCollisionEnabled(0x24, 2));
    EXPECT_TRUE(LayerCollisionMatrix::IsMaskCollisionEnabled(0x24, 5));
    EXPECT_FALSE(LayerCollisionMatrix::IsMaskCollisionEnabled(0x24, 3));
    // 32 & 31 is 0, so layer 32 reads bit 0 here, where the matrix throws.
    EXPECT_TRUE(LayerCollisionMatrix::IsMaskCollisionEnabled(1, 32));
}

TEST(PhysicsWorld, ASphereFallingOnAStaticBoxEntersStaysRestsAndExitsWhenRemoved) {
    Scene scene;
    const Ref<PhysicsRigidBody> ball = scene.Drop();
    Simulate(*scene.world, 3);

    EXPECT_THAT(scene.ballHeard->Kinds(), ElementsAre("enter", "stay"));
    EXPECT_THAT(scene.floorHeard->Kinds(), ElementsAre("enter", "stay"));
    // An enter report has no contact points; those arrive with the stay reports.
    const auto& enter = scene.ballHeard->reports.front();
    EXPECT_TRUE(enter.contacts.empty());
    EXPECT_EQ(enter.other, scene.floor->RigidBody());
    EXPECT_TRUE(scene.floorHeard->reports.front().contacts.empty());
    EXPECT_EQ(scene.floorHeard->reports.front().other, ball->RigidBody());

    const auto& ballStay = scene.ballHeard->reports.back();
    const auto& floorStay = scene.floorHeard->reports.back();
    ASSERT_EQ(ballStay.contacts.size(), 1u);
    ASSERT_EQ(floorStay.contacts.size(), 1u);
    EXPECT_EQ(ballStay.contacts[0].other, scene.floor->RigidBody());
    EXPECT_EQ(floorStay.contacts[0].other, ball->RigidBody());
    // Each side's point lies on its own body: the bottom of the ball, the top of the box.
    EXPECT_NEAR(ballStay.contacts[0].point.Y, 0.5f, 0.05f);
    EXPECT_NEAR(floorStay.contacts[0].point.Y, 0.5f, 0.05f);
    // Both sides get the same normal, not one turned round for each, so a listener cannot take it
    // as pointing away from its own body.
    EXPECT_EQ(ballStay.contacts[0].normal, floorStay.contacts[0].normal);
    EXPECT_NEAR(std::abs(ballStay.contacts[0].normal.Y), 1, 1e-3f);

    EXPECT_NEAR(ball->Position().Y, 1.0f, 0.05f);
    EXPECT_NEAR(ball->RigidBody()->LinearVelocity().Y, 0, 0.05f);

    scene.ballHeard->reports.clear();
    scene.floorHeard->reports.clear();
    // Removal sends the exit to both sides at once, without a step in between.
    ball->RemoveObjectFromPhysicsWorld();
    ASSERT_THAT(scene.ballHeard->Kinds(), ElementsAre("exit"));
    ASSERT_THAT(scene.floorHeard->Kinds(), ElementsAre("exit"));
    EXPECT_TRUE(scene.ballHeard->reports[0].contacts.empty());
    EXPECT_EQ(scene.floorHeard->reports[0].other, ball->RigidBody());
    Simulate(*scene.world, 0.5f);
    EXPECT_EQ(scene.floorHeard->reports.size(), 1u);
}

TEST(PhysicsWorld, ABodyOnALayerThatMeetsNoOtherFallsThroughSilently) {
    Scene scene;
    // Different layers do not meet by default, and nothing has enabled layer 1 against the floor's
    // layer 0.
    const Ref<PhysicsRigidBody> ball = scene.Drop(1);
    Simulate(*scene.world, 2);
    EXPECT_LT(ball->Position().Y, -5);
    EXPECT_TRUE(scene.ballHeard->reports.empty());
    EXPECT_TRUE(scene.floorHeard->reports.empty());
}

TEST(PhysicsWorld, LayersSwitchedOffWhileTouchingPartOnlyOnceTheBroadphaseDropsThePair) {
    Scene scene;
    scene.world->SetCollisionBetweenLayers(0, 1, true);
    const Ref<PhysicsRigidBody> ball = scene.Drop(1);
    Simulate(*scene.world, 2);
    // A pair that already touches outlives this change, so the ball still rests at 1.0 a second
    // later.
    scene.world->SetCollisionBetweenLayers(0, 1, false);
    Simulate(*scene.world, 1);
    EXPECT_NEAR(ball->Position().Y, 1.0f, 0.05f);

    // Lifted clear, the pair ends; dropped again, the ball passes through.
    ball->RigidBody()->SetPosition({0, 4, 0});
    // The engine can put a resting body to sleep, so it is woken before it is expected to fall.
    ball->RigidBody()->Activate();
    Simulate(*scene.world, 2);
    EXPECT_LT(ball->Position().Y, -1);
    EXPECT_THAT(scene.ballHeard->Kinds(), ElementsAre("enter", "stay", "exit"));
}

TEST(PhysicsWorld, AKinematicBodyMovedIntoAStaticOneReportsContactsAndIsNotPushed) {
    Scene scene;
    const auto mover = AddBody(scene.world, Make<PhysicsBoxShape>(), Type::Kinematic, {8, 0.5f, 0});
    const auto heard = Make<Heard>();
    heard->Listen(*mover);
    // The mover starts at X 8, clear of the floor's edge at 5. Being half a unit wide on each
    // side, it touches at 5.5, around step 25, and ends at 8 - 5.9 = 2.1, still overlapping, so no
    // exit is heard.
    for (int step = 0; step < 60; ++step) {
        mover->RigidBody()->SetPosition({8 - step * 0.1f, 0.5f, 0});
        scene.world->Update(1.0f / 60);
    }
    EXPECT_THAT(heard->Kinds(), ElementsAre("enter", "stay"));
    EXPECT_FALSE(heard->reports.back().contacts.empty());
    EXPECT_NEAR(mover->Position().X, 8 - 59 * 0.1f, 1e-4f);
    // It stays sunk half a unit into the floor: the contacts are reported but do not move a
    // kinematic body.
    EXPECT_NEAR(mover->Position().Y, 0.5f, 1e-4f);
}

TEST(PhysicsWorld, AListenerThatThrowsStopsTheStepButNotTheWorld) {
    Scene scene;
    const Ref<PhysicsRigidBody> ball = scene.Drop();
    const auto owner = Make<Velder::Object>();
    int calls = 0;
    ball->AddCollisionEnterHandler({owner, [&](const auto&, const auto&) {
                                        ++calls;
                                        throw Velder::InvalidOperationException("listener");
                                    }});
    bool thrown = false;
    // 120 steps are two seconds, enough for the fall; the bound ends the loop even if nothing
    // throws.
    for (int step = 0; step < 120 && !thrown; ++step) {
        try {
            scene.world->Update(1.0f / 60);
        } catch (const Velder::InvalidOperationException&) {
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown);
    Simulate(*scene.world, 2);
    // The enter is not sent again after the throw, and the ball still comes to rest, so the
    // broken-off step leaves a world that can go on.
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(ball->Position().Y, 1.0f, 0.05f);
}

// Every engine body in the world stands for a rigid body of ours; one that does not makes the step that reports its
// contacts fail, whether it has no tag or a tag of another kind.
TEST(PhysicsWorld, AnEngineBodyThatStandsForNoRigidBodyMakesTheStepFail) {
    // First without a tag, then with a tag that is a plain object; both must end in the same cast
    // failure.
    for (const bool tagged : {false, true}) {
        Scene scene;
        const auto stray = Make<Host::RigidBody>(Make<PhysicsSphereShape>(0.5f)->CollisionShape());
        const auto other = Make<Velder::Object>();
        if (tagged) {
            stray->Tag = other;
        }
        stray->SetPosition({0, 4, 0});
        scene.world->AddRigidBody(stray);
        bool thrown = false;
        for (int step = 0; step < 120 && !thrown; ++step) {
            try {
                scene.world->Update(1.0f / 60);
            } catch (const Velder::InvalidCastException&) {
                thrown = true;
            }
        }
        EXPECT_TRUE(thrown) << tagged;
        // The failure comes before the floor's listeners are called, so no partial report gets
        // out.
        EXPECT_TRUE(scene.floorHeard->reports.empty()) << tagged;
    }
}

TEST(PhysicsWorld, HandlersRunAfterTheBodiesOwnStayListenersInTheOrderAdded) {
    Scene scene;
    const Ref<PhysicsRigidBody> ball = scene.Drop();
    std::vector<std::string> order;
    const auto owner = Make<Velder::Object>();
    ball->AddCollisionStayHandler({owner, [&](const auto&, const auto&) { order.push_back("body"); }});
    scene.world->AddCollisionHandler(
        {owner, [&](const auto&, const auto&, const auto&, const auto&, const auto&, float) { order.push_back("1"); }});
    scene.world->AddCollisionHandler(
        {owner, [&](const auto&, const auto&, const auto&, const auto&, const auto&, float) { order.push_back("2"); }});
    Simulate(*scene.world, 1.5f);
    ASSERT_GE(order.size(), 3u);
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 3), ElementsAre("body", "1", "2"));
}

TEST(PhysicsRigidBody, EveryAdditionBuildsOneNewEngineBodyWithTheEngineDefaults) {
    const auto world = Make<PhysicsWorld>(true);
    auto body = Make<PhysicsRigidBody>();
    body->Init(Make<PhysicsSphereShape>(), Type::Dynamic, world, nullptr);
    // Before the body joins the world there is no engine body to push, and the force is dropped
    // without an error.
    body->AddForce({1, 0, 0});
    EXPECT_FALSE(body->RigidBody());

    body->AddObjectToPhysicsWorld();
    const Ref<Host::RigidBody> first = body->RigidBody();
    // A second addition in a row does nothing: the engine body is the same and the world still
    // holds one.
    body->AddObjectToPhysicsWorld();
    EXPECT_EQ(body->RigidBody(), first);
    EXPECT_EQ(world->World()->Bodies().size(), 1u);
    // This layer does not survive removal: the next addition builds a new engine body, back on
    // layer 0.
    body->SetLayerIndex(7);

    body->RemoveObjectFromPhysicsWorld();
    body->AddObjectToPhysicsWorld();
    EXPECT_NE(body->RigidBody(), first);
    EXPECT_EQ(body->LayerIndex(), 0);
    EXPECT_EQ(world->World()->Bodies().size(), 1u);
}

TEST(PhysicsRigidBody, ControlTypesBuildStaticAndKinematicEngineBodies) {
    const auto world = Make<PhysicsWorld>(false);
    const auto kinematic = AddBody(world, Make<PhysicsSphereShape>(), Type::Kinematic, {});
    // The engine counts a kinematic body as static too, so IsKinematic has to be asked to tell the
    // two apart.
    EXPECT_TRUE(kinematic->RigidBody()->IsStatic());
    EXPECT_TRUE(kinematic->RigidBody()->IsKinematic());
    EXPECT_FALSE(kinematic->RigidBody()->AffectedByGravity());
    const auto fixed = AddBody(world, Make<PhysicsSphereShape>(), Type::Static, {});
    EXPECT_TRUE(fixed->RigidBody()->IsStatic());
    EXPECT_FALSE(fixed->RigidBody()->IsKinematic());
    const auto dynamic = AddBody(world, Make<PhysicsSphereShape>(), Type::Dynamic, {});
    EXPECT_TRUE(dynamic->RigidBody()->AffectedByGravity());
}

TEST(PhysicsRigidBody, InitNamesTheShapeFirstAndStoresNothingOnFailure) {
    const auto world = Make<PhysicsWorld>(false);
    PhysicsRigidBody body;
    EXPECT_EQ(Testing::MissingArgument([&] { body.Init(nullptr, Type::Dynamic, nullptr, nullptr); }), "shape");
    EXPECT_EQ(Testing::MissingArgument([&] { body.Init(Make<PhysicsSphereShape>(), Type::Static, nullptr, nullptr); }),
              "physicsWorld");
    // The second call had a valid shape, so finding none here shows that both arguments are
    // checked before the shape is stored.
    EXPECT_FALSE(body.Shape());
}

TEST(PhysicsRigidBody, AHandlerAddedTwiceAndRemovedOnceIsCalledOnce) {
    Scene scene;
    const Ref<PhysicsRigidBody> ball = scene.Drop();
    const auto owner = Make<Velder::Object>();
    int enters = 0;
    const PhysicsRigidBody::CollisionHandler handler{owner, [&](const auto&, const auto&) { ++enters; }};
    ball->AddCollisionEnterHandler(handler);
    ball->AddCollisionEnterHandler(handler);
    // Each addition counts and a removal takes away one; the exit removal below finds nothing and
    // does no harm.
    ball->RemoveCollisionEnterHandler(handler);
    ball->RemoveCollisionExitHandler(handler);
    Simulate(*scene.world, 2);
    EXPECT_EQ(enters, 1);
}

TEST(PhysicsRigidBody, ForcesImpulsesAndTorquesMoveOnlyABodyInTheWorld) {
    const auto world = Make<PhysicsWorld>(false);
    world->World()->SetGravity({});
    const auto body = AddBody(world, Make<PhysicsSphereShape>(), Type::Dynamic, {});
    // An impulse equal to the mass gives a speed of 1, and one second without gravity carries the
    // body from X 0 to 1.
    body->AddImpulse({body->RigidBody()->Mass(), 0, 0});
    world->Update(1);
    EXPECT_NEAR(body->Position().X, 1, 1e-3f);
    body->AddTorque({0, 1, 0});
    body->AddForceAtPosition({0, 0, -1}, {1, 0, 0});
    world->Update(0.1f);
    EXPECT_GT(body->RigidBody()->AngularVelocity().Y, 0);
    body->RemoveObjectFromPhysicsWorld();
    // The engine body can still be read after removal, but the impulse no longer reaches it.
    const JVector before = body->RigidBody()->LinearVelocity();
    body->AddImpulse({100, 0, 0});
    EXPECT_EQ(body->RigidBody()->LinearVelocity(), before);
}

TEST(PhysicsShapes, ResizingAShapeResizesTheBodiesBuiltOnIt) {
    Scene scene;
    const Ref<PhysicsRigidBody> ball = scene.Drop();
    Simulate(*scene.world, 2);
    const auto floorShape = scene.floor->Shape().As<PhysicsBoxShape>();
    // Copy changes the shape in place, and the body built on it follows without being added again.
    floorShape->Copy(PhysicsBoxShape({10, 3, 10}));
    const auto ballShape = ball->Shape().As<PhysicsSphereShape>();
    ballShape->Copy(PhysicsSphereShape(1));
    ball->RigidBody()->Activate();
    Simulate(*scene.world, 2);
    // The floor is now 3 high with its top at 1.5; a radius of 1 puts the ball's centre at 2.5.
    EXPECT_NEAR(ball->Position().Y, 2.5f, 0.05f);

    // A size read from the wire reaches the floor's body in the same way.
    const auto taller =
        Testing::Written([](Tessaro::IO::IWriter& writer) { PhysicsBoxShape(JVector{10, 5, 10}).Serialize(writer); });
    auto reader = Testing::ReaderOf(taller);
    floorShape->Deserialize(reader);
    EXPECT_EQ(floorShape->Size(), (JVector{10, 5, 10}));
    // At height 5 the floor's top is at 2.5, so the ball is lifted clear of it first and then
    // rests at 2.5 + 1 = 3.5.
    ball->RigidBody()->SetPosition({0, 6, 0});
    ball->RigidBody()->Activate();
    Simulate(*scene.world, 2);
    EXPECT_NEAR(ball->Position().Y, 3.5f, 0.05f);
}

TEST(PhysicsShapes, AZeroCapsuleAndAnEmptyMeshMeetNothing) {
    Scene scene;
    // The default capsule has no length or radius and the default mesh no triangles; both start
    // over the floor and must fall past it.
    const auto capsule = AddBody(scene.world, Make<PhysicsCapsuleShape>(), Type::Dynamic, {0, 2, 0});
    const auto mesh = AddBody(scene.world, Make<PhysicsMeshShape>(), Type::Dynamic, {2, 2, 0});
    Simulate(*scene.world, 2);
    EXPECT_LT(capsule->Position().Y, -5);
    EXPECT_LT(mesh->Position().Y, -5);
}

TEST(PhysicsShapes, AMovingMeshRestsOnAStaticMesh) {
    const auto world = Make<PhysicsWorld>(false);
    const std::vector<JVector> quad{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const auto ground =
        AddBody(world, Make<PhysicsMeshShape>(quad, std::vector<Host::TriangleVertexIndices>{{0, 1, 2}, {0, 2, 3}}),
                Type::Static, {});
    const std::vector<JVector> tetra{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    const auto falling =
        AddBody(world,
                Make<PhysicsMeshShape>(
                    tetra, std::vector<Host::TriangleVertexIndices>{{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}}),
                Type::Dynamic, {0, 2, 0});
    const auto heard = Make<Heard>();
    heard->Listen(*falling);
    Simulate(*world, 3);
    EXPECT_GT(falling->Position().Y, -0.5f);
    EXPECT_EQ(heard->Kinds().front(), "enter");
}

TEST(PhysicsWorld, ABodyOnAMeshHearsAStayForEveryTriangleItTouches) {
    const auto world = Make<PhysicsWorld>(false);
    // Two triangles far apart, and a plank across both.
    const std::vector<JVector> ledges{{-6, 0, -2}, {-3, 0, 2}, {-3, 0, -2}, {3, 0, -2}, {3, 0, 2}, {6, 0, -2}};
    const auto ground =
        AddBody(world, Make<PhysicsMeshShape>(ledges, std::vector<Host::TriangleVertexIndices>{{0, 1, 2}, {3, 4, 5}}),
                Type::Static, {});
    // The triangles span X from -6 to -3 and from 3 to 6, and the plank reaches from -5 to 5, so
    // it rests on both and bridges the gap.
    const auto box = AddBody(world, Make<PhysicsBoxShape>(JVector{10, 0.2f, 0.5f}), Type::Dynamic, {0, 0.2f, 0});
    Simulate(*world, 1);
    int stays = 0;
    const auto owner = Make<Velder::Object>();
    // Added only after a second of settling, so it counts the stays of exactly one step.
    box->AddCollisionStayHandler({owner, [&](const auto&, const auto&) { ++stays; }});
    box->RigidBody()->Activate();
    world->Update(1.0f / 60);
    EXPECT_EQ(stays, 2);
}

} // namespace
