/*
 * Tests how rigid bodies and the transforms of their objects drive each other, and how a view
 * follows a transform. The physics fixture adds the world to the scene as a behaviour, so updating
 * the scene also steps the physics. Tests place bodies, advance them with Tick and then read
 * either side: a dynamic body writes to its object, a kinematic one reads from it. The view test
 * runs on engine frames instead and needs no physics world.
 */
#include "framework/multiplayer/physics/network_physics.h"
#include "framework/multiplayer/scene/network_scene.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "host/physics/rigid_body.h"
#include "multiplayer_test_support.h"
#include "support/engine_test.h"

#include <cmath>

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using ControlType = Tessaro::Physics::PhysicsRigidBody::ControlType;
using Host::JVector;
using Velder::Make;
using Velder::Ref;

namespace {

class NetworkPhysicsTest : public ContextTest {
protected:
    NetworkPhysicsTest() { Scene->AddBehaviour(World); }
    // The switch is static and outlives a test, so it is turned back on here even when an
    // expectation failed while it was off.
    ~NetworkPhysicsTest() override { NetworkRigidBody::EnableRigidBody = true; }

    /// An object with a body of one unit, at the given height.
    Ref<NetworkRigidBody> BodyAt(int id, float height, ControlType type) {
        const auto go = MakeObject(id);
        // The transform is filled in before the body is attached, because the body takes its place
        // from the object when it starts. That happens in the first Tick; until then the body is
        // not in the world.
        go->Transform->Position = {0, height, 0};
        go->Transform->Scale = {2, 2, 2};
        const auto body = Make<NetworkRigidBody>();
        body->Init(Make<Tessaro::Physics::PhysicsBoxShape>(), type, World);
        go->AddBehaviour(body);
        Scene->AddObject(go);
        return body;
    }

    /// As a server steps its scene: behaviours start, objects update, then the world steps.
    void Tick(int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            Scene->UpdatePendingLogic();
            std::vector<Ref<NetworkVelderEntity>> objects;
            for (const auto& go : Scene->GetObjectEnumerator(objects)) {
                go->UpdatePendingLogic();
                go->Update(1.0f / 60);
            }
            // Each tick advances 1/60 of a second, so Tick(30) stands for half a second.
            Scene->Update(1.0f / 60);
        }
    }

    Ref<NetworkScene> Scene = Make<NetworkScene>(Context);
    Ref<NetworkPhysicsWorld> World = Make<NetworkPhysicsWorld>();
};

} // namespace

TEST_F(NetworkPhysicsTest, ADynamicBodyCarriesItsObjectAndAKinematicOneFollowsIt) {
    const auto falling = BodyAt(2, 10, ControlType::Dynamic);
    const auto carried = BodyAt(3, 5, ControlType::Kinematic);
    Tick(1);
    ASSERT_TRUE(falling->IsInWorld());
    // It took its object's place when it started, then fell for one step.
    EXPECT_NEAR(falling->RigidBody()->Position().Y, 10, 0.01f);

    Tick(30);
    const auto go = falling->VelderEntity();
    // With a gravity near 9.8, half a second of falling covers about 1.2 units, well over the 0.5
    // asked for here.
    EXPECT_LT(go->Transform->Position.Y, 9.5f);
    // Physics writes the position back but must leave the scale as it was set.
    EXPECT_EQ(go->Transform->Scale, (JVector{2, 2, 2}));
    EXPECT_EQ(carried->VelderEntity()->Transform->Position.Y, 5);

    // Now the other direction: the object is moved by hand, and one tick later the body stands
    // there.
    carried->VelderEntity()->Transform->Position = {4, 5, 0};
    carried->VelderEntity()->Transform->Rotation = PhysicsValues::CreateFromYawPitchRoll(0.5f, 0, 0);
    Tick(1);
    EXPECT_EQ(carried->RigidBody()->Position(), (JVector{4, 5, 0}));
    const auto rotation = PhysicsValues::FromMatrix(carried->RigidBody()->Orientation());
    // A quaternion holds half the angle, so a yaw of 0.5 shows up as the sine and cosine of 0.25.
    EXPECT_NEAR(rotation.Y, std::sin(0.25f), 1e-6);
    EXPECT_NEAR(rotation.W, std::cos(0.25f), 1e-6);
}

TEST_F(NetworkPhysicsTest, AKinematicBodyFollowsEvenTheSmallestMoveOfItsObject) {
    const auto carried = BodyAt(3, 5, ControlType::Kinematic);
    carried->VelderEntity()->Transform->Rotation = PhysicsValues::CreateFromYawPitchRoll(0.5f, 0, 0);
    Tick(2);
    const JVector start = carried->RigidBody()->Position();
    // The object and its body are compared exactly: a move of one step of the float is not passed over.
    const JVector nudged{std::nextafter(start.X, 1.0f), start.Y, start.Z};
    carried->VelderEntity()->Transform->Position = nudged;
    Tick(1);
    EXPECT_EQ(carried->RigidBody()->Position(), nudged);
}

TEST_F(NetworkPhysicsTest, WithTheSwitchOffBodiesOnlyTakeTheirPlacementAtTheStart) {
    NetworkRigidBody::EnableRigidBody = false;
    const auto falling = BodyAt(2, 10, ControlType::Dynamic);
    const auto still = BodyAt(3, 1, ControlType::Static);
    Tick(30);
    EXPECT_EQ(falling->VelderEntity()->Transform->Position.Y, 10);
    // The body stands at height 1 although the switch was off all along, so the placement at the
    // start does not depend on it.
    EXPECT_EQ(still->RigidBody()->Position(), (JVector{0, 1, 0}));

    NetworkRigidBody::EnableRigidBody = true;
    // Even with the switch on, a static body does not follow its object: it keeps the place it
    // started with.
    still->VelderEntity()->Transform->Position = {0, 7, 0};
    Tick(5);
    EXPECT_EQ(still->RigidBody()->Position(), (JVector{0, 1, 0}));
}

TEST_F(NetworkPhysicsTest, ARemovedBodyLeavesTheWorldAtTheNextPassAndItsCloneJoinsWhenItWakes) {
    const auto body = BodyAt(2, 10, ControlType::Dynamic);
    Tick(1);
    const auto go = body->VelderEntity();
    // The clone already knows its object and its type, but enters the world only after it has been
    // added and a pass has started it.
    const auto clone = body->Clone().As<NetworkRigidBody>();
    EXPECT_FALSE(clone->IsInWorld());
    EXPECT_EQ(clone->VelderEntity(), go);
    EXPECT_EQ(clone->Type(), ControlType::Dynamic);

    go->Behaviours()->Remove(body);
    // Removing only queues the departure. The body stays in the world until the object's next
    // pending pass.
    EXPECT_TRUE(body->IsInWorld());
    Tick(1);
    EXPECT_FALSE(body->IsInWorld());

    go->AddBehaviour(clone);
    Tick(1);
    EXPECT_TRUE(clone->IsInWorld());
}

namespace {

// Supplies a running engine for RunFrames. It has no context of its own, so the test makes one and
// empties the pool itself.
class NetworkViewTest : public Testing::EngineTest {};

} // namespace

TEST_F(NetworkViewTest, AViewTakesItsObjectsTransformEveryFrame) {
    const auto context = Make<NetworkSceneContext>();
    const auto go = context->Pool()->Get<NetworkVelderEntity>()->Init(context, 2, false, nullptr, 0, false, 0);
    go->Transform->Position = {1, 2, 3};
    go->Transform->Scale = {2, 1, 1};
    const auto view = Velder::VelderEntity::Create()->AddComponent<NetworkVelderBehaviour>();
    view->Init(go);
    RunFrames(1);
    EXPECT_EQ(view->GetTransform()->Position(), Velder::Vector3(1, 2, 3));
    EXPECT_EQ(view->GetTransform()->LocalScale(), Velder::Vector3(2, 1, 1));

    // Only the object changes, without another Init, so the view has to read the transform again
    // on the next frame.
    go->Transform->Position = {-4, 0, 0};
    RunFrames(1);
    EXPECT_EQ(view->GetTransform()->Position(), Velder::Vector3(-4, 0, 0));
    context->Pool()->Dispose();
}
