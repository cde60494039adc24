/*
 * Checks that the physics shapes survive their wire form, compare and hash by their parameters,
 * and give the engine a collision shape of the right size. Bytes pass through two helpers: one
 * writes a shape behind its leading kind byte, the other turns such bytes into a new shape. The
 * append helpers build expected or broken input by hand, so a change of layout shows up even if
 * writer and reader change together.
 */
#include "engine/core/exception.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "framework/simulation/physics/ray.h"
#include "host/physics/collision_shapes.h"
#include "support/written.h"

#include <bit>
#include <gmock/gmock.h>

using namespace Tessaro::IO;
using namespace Tessaro::Physics;
using Host::JVector;
using Velder::Make;
using Velder::Ref;

namespace {

std::vector<std::uint8_t> Typed(const Ref<IPhysicsShape>& shape) {
    return Testing::Written([&](IWriter& writer) { PhysicsShapeSerializer::Instance().Serialize(shape, writer); });
}

// The first byte picks the kind to build, so the input must be the typed form and not the fields
// of a shape alone.
Ref<IPhysicsShape> Parsed(const std::vector<std::uint8_t>& bytes) {
    auto reader = Testing::ReaderOf(bytes);
    return PhysicsShapeParser::Instance().Parse(reader);
}

// Writes the low byte first whatever the machine's byte order: 1.0f is 0x3F800000 and gives 00 00
// 80 3F.
void AppendFloat(std::vector<std::uint8_t>& bytes, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

// Only the bit pattern travels through the float, so 7 still gives 07 00 00 00.
void AppendInt(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    AppendFloat(bytes, std::bit_cast<float>(value));
}

TEST(PhysicsShapes, TypedFormsCarryTheKindAndTheParameters) {
    std::vector<std::uint8_t> box{1};
    for (int i = 0; i < 3; ++i) {
        AppendFloat(box, 1);
    }
    EXPECT_EQ(Typed(Make<PhysicsBoxShape>()), box);

    std::vector<std::uint8_t> sphere{2};
    AppendFloat(sphere, 0.75f);
    EXPECT_EQ(Typed(Make<PhysicsSphereShape>(0.75f)), sphere);
    EXPECT_TRUE(Parsed(sphere)->Equals(PhysicsSphereShape(0.75f).Clone().Get()));

    // Kind 5, then two zero counts of four bytes each, one for the vertices and one for the
    // triangles: nine bytes.
    EXPECT_EQ(Typed(Make<PhysicsMeshShape>()), (std::vector<std::uint8_t>{5, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PhysicsShapes, EveryKindReadsBackEqualThroughItsTypedForm) {
    const std::vector<Ref<IPhysicsShape>> shapes{
        Make<PhysicsBoxShape>(JVector{1, 2, 3}), Make<PhysicsSphereShape>(2.5f), Make<PhysicsCapsuleShape>(1.5f, 0.25f),
        Make<PhysicsCylinderShape>(3, 1),
        Make<PhysicsMeshShape>(std::vector<JVector>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                               std::vector<Host::TriangleVertexIndices>{{0, 1, 2}})};
    for (const Ref<IPhysicsShape>& shape : shapes) {
        SCOPED_TRACE(shape->ToString());
        const Ref<IPhysicsShape> back = Parsed(Typed(shape));
        EXPECT_TRUE(back->Equals(shape.Get()));
        EXPECT_EQ(back->GetHashCode(), shape->GetHashCode());
        // Parsing must build a separate engine shape; with a shared one, resizing either shape
        // would reach the other.
        EXPECT_NE(back->CollisionShape(), shape->CollisionShape());
    }
}

TEST(PhysicsShapes, ClonesEqualTheirSourceAndOtherKindsNever) {
    const auto capsule = Make<PhysicsCapsuleShape>(1.5f, 0.25f);
    const auto engine = capsule->CollisionShape().As<Host::CapsuleShape>();
    EXPECT_EQ(engine->Length(), 1.5f);
    EXPECT_EQ(engine->Radius(), 0.25f);
    EXPECT_TRUE(capsule->Clone()->Equals(capsule.Get()));
    EXPECT_FALSE(PhysicsBoxShape().Equals(Make<PhysicsSphereShape>().Get()));
    EXPECT_TRUE(Ref<PhysicsBoxShape>() == Ref<PhysicsBoxShape>());
    EXPECT_FALSE(Make<PhysicsBoxShape>() == Ref<PhysicsBoxShape>());

    PhysicsBoxShape box;
    // Copying from another kind leaves the default size alone, rather than turning the 3 into a
    // box size.
    box.Copy(PhysicsSphereShape(3));
    EXPECT_EQ(box.Size(), (JVector{1, 1, 1}));

    const auto triangles = std::vector<Host::TriangleVertexIndices>{{0, 1, 2}, {2, 1, 0}};
    const auto vertices = std::vector<JVector>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // The same two triangles, swapped: equality goes by position in the list, not by the set.
    PhysicsMeshShape reordered(vertices, {triangles[1], triangles[0]});
    EXPECT_FALSE(PhysicsMeshShape(vertices, triangles).Equals(&reordered));
}

TEST(PhysicsShapes, TextsAndHashesFollowTheParametersInOrder) {
    using Tessaro::Utils::CryptographyUtils::HashCombine;
    // A lone parameter gives its own hash, two are combined in constructor order, and an empty
    // mesh hashes to 0.
    const struct {
        Ref<IPhysicsShape> shape;
        std::string text;
        int hash;
    } cases[] = {
        {Make<PhysicsBoxShape>(JVector{1, 2, 3}), "[PhysicsBoxShape:(1, 2, 3)]", VectorHash({1, 2, 3})},
        {Make<PhysicsSphereShape>(2.5f), "[PhysicsSphereShape:2.5]", FloatHash(2.5f)},
        {Make<PhysicsCapsuleShape>(1.5f, 0.25f), "[PhysicsCapsuleShape:1.5 0.25]",
         HashCombine(FloatHash(1.5f), FloatHash(0.25f))},
        {Make<PhysicsCylinderShape>(), "[PhysicsCylinderShape:2 0.5]", HashCombine(FloatHash(2), FloatHash(0.5f))},
        {Make<PhysicsMeshShape>(), "[PhysicsMeshShape:0 0]", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shape->ToString(), c.text);
        EXPECT_EQ(c.shape->GetHashCode(), c.hash) << c.text;
    }
    // The order of the parameters counts.
    EXPECT_FALSE(PhysicsCapsuleShape(1, 2).Equals(Make<PhysicsCapsuleShape>(2, 1).Get()));
    EXPECT_NE(PhysicsCapsuleShape(1, 2).GetHashCode(), PhysicsCapsuleShape(2, 1).GetHashCode());
}

TEST(PhysicsShapes, BadShapesFromTheWireGiveClearErrorsAndLeaveTheMeshAsItWas) {
    EXPECT_THROW(Parsed({9}), Velder::InvalidOperationException);
    // Kind 2 wants a four-byte radius, and only two bytes follow.
    EXPECT_THROW(Parsed({2, 0, 0}), Velder::Exception);

    // There is no kind byte here, because Deserialize on an existing shape reads only its fields:
    // one vertex, then one triangle whose index 7 is beyond that single vertex.
    std::vector<std::uint8_t> mesh;
    AppendInt(mesh, 1);
    for (int i = 0; i < 3; ++i) {
        AppendFloat(mesh, 0);
    }
    AppendInt(mesh, 1);
    for (const int index : {0, 0, 7}) {
        AppendInt(mesh, index);
    }
    const auto shape = Make<PhysicsMeshShape>();
    SystemBinaryReader reader(Make<MemoryStream>(mesh));
    EXPECT_THROW(shape->Deserialize(reader), Velder::FormatException);
    // The vertex comes before the bad index in the bytes, so an empty list shows that nothing is
    // stored from a mesh that fails.
    EXPECT_TRUE(shape->Vertices().empty());
    EXPECT_THROW(PhysicsMeshShape({}, std::vector<Host::TriangleVertexIndices>{{0, 1, 2}}), Velder::ArgumentException);
}

TEST(PhysicsShapes, BoundsOfTheEngineShapesLeaveOutTheMargin) {
    EXPECT_EQ(PhysicsBoxShape({2, 4, 6}).CollisionShape()->BoundingBox(), (Host::JBBox{{-1, -2, -3}, {1, 2, 3}}));
    // The length leaves out the round ends, so half the height is 2 / 2 + 0.5 = 1.5.
    EXPECT_EQ(PhysicsCapsuleShape(2, 0.5f).CollisionShape()->BoundingBox(),
              (Host::JBBox{{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}));
    EXPECT_EQ(PhysicsCylinderShape().CollisionShape()->BoundingBox(),
              (Host::JBBox{{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}));
}

} // namespace
