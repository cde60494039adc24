/*
 * Covers ray casts into a physics world, the vector and quaternion helpers behind them, and the
 * conversion of scene colliders into physics shapes. The ray tests put boxes into a fresh world
 * and work the hit point back from the returned fraction; the helper tests compare plain values
 * worked out by hand. Only the collider test needs a spawned entity, because the conversion reads
 * the entity's scale as well as the collider.
 */
#include "physics_test_support.h"

#include "engine/core/exception.h"
#include "engine/render/colliders/box_collider.h"
#include "engine/render/colliders/mesh_collider.h"
#include "engine/render/colliders/round_colliders.h"
#include "engine/scene/velder_entity.h"
#include "framework/simulation/physics/dynamics/collider_conversion.h"
#include "framework/simulation/physics/dynamics/physics_raycast.h"
#include "framework/simulation/physics/physics_value_extensions.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace PhysicsTesting;
using Host::JQuaternion;
using Host::JVector;
using Type = PhysicsRigidBody::ControlType;
using Velder::Make;
using Velder::Ref;

namespace {

TEST(PhysicsRaycast, AMaskedRayFromAnywhereHitsTheNearestBodyOfItsLayers) {
    const auto world = Make<PhysicsWorld>(false);
    const auto near = AddBody(world, Make<PhysicsBoxShape>(), Type::Static, {3, 1, 10}, 1);
    const auto far = AddBody(world, Make<PhysicsBoxShape>(), Type::Static, {3, 1, 20}, 2);
    const JVector start{3, 1, -5};

    PhysicsRaycast::Result result;
    // The mask holds layer 2 only, so the ray passes through the nearer box on layer 1. The
    // direction has length 2 but the ray is still 100 long: the face at z = 19.5 is 24.5 from the
    // start, a fraction of 0.245.
    ASSERT_TRUE(PhysicsRaycast::Raycast(Ray(start, {0, 0, 2}, 1 << 2), 100, *world, result));
    EXPECT_EQ(result.ObjectHit, far);
    EXPECT_NEAR(start.Z + result.Fraction * 100, 19.5f, 1e-3f);
    EXPECT_NEAR(result.HitNormal.Z, -1, 1e-4f);

    ASSERT_TRUE(PhysicsRaycast::Raycast(Ray(start, {0, 0, 1}, (1 << 1) | (1 << 2)), *world, result));
    EXPECT_EQ(result.ObjectHit, near);
    // With no length given, the fraction counts in maxRayDistance, so that constant is needed to
    // get back to a position.
    EXPECT_NEAR(start.Z + result.Fraction * PhysicsRaycast::maxRayDistance, 9.5f, 0.01f);

    EXPECT_FALSE(PhysicsRaycast::Raycast(Ray(start, {0, 0, 1}, 0), *world, result));
    // The previous cast left a body in this result. A miss has to clear it, or a caller that
    // reuses the result would see an old hit.
    EXPECT_FALSE(result.ObjectHit);
    // 10 units from z = −5 end at z = 5, well before the box.
    EXPECT_FALSE(PhysicsRaycast::Raycast(Ray(start, {0, 0, 1}, 1 << 2), 10, *world, result));
}

TEST(PhysicsRaycast, ABodyWithoutATagIsAHitOnNothingAndOneTaggedWithAnythingElseIsAFault) {
    const auto world = Make<PhysicsWorld>(false);
    const auto body = AddBody(world, Make<PhysicsBoxShape>(), Type::Static, {0, 0, 10});
    // −1 has all bits set, so the ray sees every layer.
    const Ray ray({0, 0, 0}, {0, 0, 1}, -1);
    PhysicsRaycast::Result result;
    body->RigidBody()->Tag = nullptr;
    ASSERT_TRUE(PhysicsRaycast::Raycast(ray, 100, *world, result));
    // The cast returns true with no object, so code that uses ObjectHit has to check it even after
    // a hit.
    EXPECT_FALSE(result.ObjectHit);
    EXPECT_GT(result.Fraction, 0);

    const auto stranger = Make<Velder::Object>();
    body->RigidBody()->Tag = stranger;
    EXPECT_THROW(PhysicsRaycast::Raycast(ray, 100, *world, result), Velder::InvalidCastException);
}

TEST(PhysicsRaycast, PointsFromARayStayFinite) {
    JVector start;
    JVector end;
    PhysicsRaycast::RaycastPointsFromRay(Ray({1, 2, 3}, {0, 2, 0}, -1), 4, start, end);
    EXPECT_EQ(start, (JVector{1, 2, 3}));
    // The direction is normalized first: y is 2 + 4 = 6, not 2 + 4 × 2 = 10.
    EXPECT_EQ(end, (JVector{1, 6, 3}));
    PhysicsRaycast::RaycastPointsFromRay(Ray({1, 2, 3}, {0, 1, 0}, -1), std::numeric_limits<float>::max(), start, end);
    EXPECT_TRUE(std::isfinite(end.Y));
}

TEST(PhysicsValueExtensions, VectorHelpers) {
    // A vector this short gives zero instead of being blown up into a direction of length 1.
    EXPECT_EQ(JVectorExtensions::Normalized({0.002f, 0, 0}), JVector{});
    EXPECT_EQ(JVectorExtensions::Normalized({0, 3, 4}), (JVector{0, 0.6f, 0.8f}));
    // The comparison is strict, so even identical vectors are not nearly equal at a tolerance of
    // 0.
    EXPECT_FALSE(JVectorExtensions::NearlyEquals({1, 2, 3}, {1, 2, 3}, 0));
    // The tolerance applies to the squared distance: the vectors are 0.1 apart, more than 0.02,
    // but 0.1 squared is 0.01.
    EXPECT_TRUE(JVectorExtensions::NearlyEquals({1, 2, 3}, {1, 2, 3.1f}, 0.02f));
    EXPECT_FLOAT_EQ(JVectorExtensions::LengthXZ({3, 9, 4}), 5);
    EXPECT_EQ(JVectorExtensions::ZeroYValue({3, 9, 4}), (JVector{3, 0, 4}));
    // Beyond the box by 2 in x and 4 in z gives 4 + 16 = 20; the height of 10 does not count. A
    // point inside in x and z gives 0.
    EXPECT_FLOAT_EQ(JBBoxExtensions::GetDistanceSquaredToPointIgnoreY({{0, 0, 0}, {1, 1, 1}}, {3, 10, 5}), 20);
    EXPECT_FLOAT_EQ(JBBoxExtensions::GetDistanceSquaredToPointIgnoreY({{0, 0, 0}, {1, 1, 1}}, {0.5f, -7, 0.5f}), 0);
}

TEST(PhysicsValueExtensions, QuaternionHelpers) {
    // Straight up holds no heading, so the result is the default quaternion instead of an
    // undefined turn.
    EXPECT_EQ(JQuaternionUtils::LookRotation({0, 5, 0}), JQuaternion{});
    const JQuaternion right = JQuaternionUtils::LookRotation({3, 0, 0});
    // Facing +x is a quarter turn about y, and the sine and cosine of half that angle, 45 degrees,
    // are both √0.5. The direction's length of 3 plays no part.
    EXPECT_NEAR(right.Y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(right.W, std::sqrt(0.5f), 1e-6f);

    const JQuaternion q{0, 0.6f, 0, 0.8f};
    const JQuaternion minus{0, -0.6f, 0, -0.8f};
    JQuaternion result;
    // q and −q are the same rotation. Blending them as they stand would give zero halfway, so the
    // sign has to be flipped first.
    JQuaternionUtils::Slerp(q, minus, 0.5f, result);
    EXPECT_EQ(result, q);
    JQuaternionUtils::LerpQuaternion(q, minus, 0.5f, result);
    EXPECT_NEAR(result.Y, 0.6f, 1e-6f);
    EXPECT_NEAR(result.W, 0.8f, 1e-6f);

    const JQuaternion quarter{0, std::sqrt(0.5f), 0, std::sqrt(0.5f)};
    JQuaternion halfway;
    JQuaternionUtils::SlerpQuaternion(JQuaternion{}, quarter, 0.5f, halfway);
    // Half of a quarter turn is 45 degrees, and a quaternion holds the sine of half the angle,
    // here π/8.
    EXPECT_NEAR(halfway.Y, std::sin(std::numbers::pi_v<float> / 8), 1e-6f);
    JQuaternionUtils::Slerp(JQuaternion{}, quarter, 0.5f, result);
    EXPECT_NEAR(result.Y, halfway.Y, 1e-6f);
}

using PhysicsModelExtensionsTest = Testing::EngineTest;

TEST_F(PhysicsModelExtensionsTest, CollidersBecomeShapesOfTheirKind) {
    const auto entity = Spawn("{ scale: [2, 1, 1], CapsuleCollider: { height: 2, radius: 0.5 } }");
    const auto capsule = entity->GetComponent<Velder::CapsuleCollider>();
    // The physics capsule takes the length between its caps: 2 − 2 × 0.5 = 1. The entity's x scale
    // of 2 changes neither this shape nor the box below.
    EXPECT_TRUE(PhysicsModelExtensions::ToPhysics(capsule)->Equals(PhysicsCapsuleShape(1, 0.5f).Clone().Get()));
    const auto box = entity->AddComponent<Velder::BoxCollider>();
    box->SetSize({1, 2, 3});
    EXPECT_TRUE(PhysicsModelExtensions::ToPhysics(box)->Equals(PhysicsBoxShape({1, 2, 3}).Clone().Get()));

    const auto mesh = Make<Velder::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh->SetTriangles({0, 1, 2});
    const auto collider = entity->AddComponent<Velder::MeshCollider>();
    collider->SetMesh(mesh);
    const auto shape = PhysicsModelExtensions::ToPhysics(collider).As<PhysicsMeshShape>();
    ASSERT_TRUE(shape);
    // The corner order is reversed on the way, 0, 1, 2 to 2, 1, 0, which flips the side the
    // triangle faces.
    EXPECT_EQ(shape->Indices().front(), (Host::TriangleVertexIndices{2, 1, 0}));
    // Mesh vertices do take the entity's scale: x = 1 becomes 2.
    EXPECT_EQ(shape->Vertices()[1], (JVector{2, 0, 0}));

    // An empty reference is refused with an exception, not turned into an empty shape.
    EXPECT_THROW(PhysicsModelExtensions::ToPhysics(Ref<Velder::Collider>()), Velder::InvalidOperationException);
}

} // namespace
