/*
 * Sends placement records through their byte form and checks their sizes, equality, copying and
 * cloning. A test typically builds a record, passes it to ReadBack, which writes it and fills a
 * fresh record from the bytes, and then compares the two. The scene records compare with a
 * tolerance, the fixed-point one exactly. The collider test adds the bounding box made from shape
 * and placement, and the search by tags.
 */
#include "framework/multiplayer/colliders/scene_collider.h"
#include "framework/multiplayer/colliders/scene_transform.h"
#include "framework/multiplayer/networkmodel/fixture_transform.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "multiplayer_test_support.h"

using namespace MultiplayerTest;
using Tessaro::FixedMath::Fix64;
using Tessaro::FixedMath::Fix64Vector;
using Tessaro::Multiplayer::SceneTransform;
using Tessaro::NetworkModel::FixtureTransform;
using Velder::Make;
using Velder::Ref;

namespace {

template <class Record>
Ref<Record> ReadBack(const Record& record, std::size_t& size) {
    // The size goes back to the caller so that a test can check the layout, and Finished() shows
    // that Deserialize read as many bytes as Serialize wrote.
    const Bytes bytes = Written([&](auto& writer) { record.Serialize(writer); });
    size = bytes.size();
    auto reader = ReaderOf(bytes);
    const auto copy = Make<Record>();
    copy->Deserialize(reader);
    EXPECT_TRUE(reader.Finished());
    return copy;
}

} // namespace

TEST(SceneTransform, TravelsAsNameTagsPlacementAndChildren) {
    SceneTransform record;
    record.Id = "gate";
    record.TagsSet.Add("spawn");
    record.Transform->Position = {1, 2, 3};
    for (int index = 0; index < 3; ++index) {
        record.Children.push_back(Make<Tessaro::Multiplayer::Transform>(Host::JVector{float(index), 0, 0}));
    }
    std::size_t size = 0;
    const auto copy = ReadBack(record, size);
    // Name (1 + 4), tags (4 + 1 + 5), the transform, the child count and three children.
    EXPECT_EQ(size, 5u + 10u + 40u + 4u + 120u);
    EXPECT_TRUE(copy->Equals(record));
    EXPECT_FLOAT_EQ(copy->ChildPositions()[2].X, 2);

    // Child 1 was at x = 1, and a shift of 0.04 stays within the tolerance; a missing child does
    // not.
    copy->Children[1]->Position.X = 1.04f;
    EXPECT_TRUE(copy->Equals(record));
    copy->Children.pop_back();
    EXPECT_FALSE(copy->Equals(record));
}

TEST(SceneTransform, CopyTakesOnlyItsOwnKindAndClonesTheChildren) {
    SceneTransform source;
    source.Id = "a";
    source.Children.push_back(Make<Tessaro::Multiplayer::Transform>());
    SceneTransform target;
    target.Copy(source);
    EXPECT_TRUE(target.Equals(source));
    EXPECT_NE(target.Children[0], source.Children[0]);

    target.Copy(FixtureTransform());
    EXPECT_EQ(target.Id, "a");
    const auto clone = source.Clone(nullptr).As<SceneTransform>();
    EXPECT_TRUE(clone->Equals(source));
    EXPECT_NE(clone->Transform, source.Transform);
}

TEST(FixtureTransform, TravelsWithItsFixedPointValuesIntact) {
    FixtureTransform record;
    record.Id = "rock";
    record.Transform->Position = {Fix64::FromRaw(12345), Fix64(-7), Fix64(1) / Fix64(3)};
    std::size_t size = 0;
    EXPECT_TRUE(ReadBack(record, size)->Equals(record));
    // Name 1 + 4 bytes, an empty tag set as its 4-byte count, ten eight-byte fixed-point numbers
    // and a child count of 0.
    EXPECT_EQ(size, 5u + 4u + 80u + 4u);

    record.Children.push_back(Make<Tessaro::NetworkModel::Transform>(Fix64Vector(1, 2, 3)));
    const auto copy = ReadBack(record, size);
    EXPECT_EQ(size, 5u + 4u + 80u + 4u + 80u);
    EXPECT_EQ(copy->ChildPositions()[0], Fix64Vector(1, 2, 3));
    // One raw unit, the smallest step a Fix64 has, is enough to make the records differ.
    copy->Children[0]->Position.x = Fix64::FromRaw(Fix64(1).RawValue() + 1);
    EXPECT_FALSE(copy->Equals(record));
}

TEST(SceneCollider, ReadsBackItsPlacementWithANewShape) {
    Tessaro::Multiplayer::SceneCollider collider;
    collider.Id = "wall";
    collider.TagsSet.Add("solid");
    collider.Transform->Position = {10, 0, 0};
    collider.Transform->Scale = {2, 1, 1};
    collider.Shape = Make<Tessaro::Physics::PhysicsBoxShape>(Host::JVector{1, 1, 1});
    std::size_t size = 0;
    const auto copy = ReadBack(collider, size);
    // The shape that comes back is not the collider's own, and equality takes the shape into
    // account.
    EXPECT_FALSE(copy->Equals(collider));
    copy->Shape = collider.Shape;
    EXPECT_TRUE(copy->Equals(collider));

    // The box of the shape, scaled by the placement and centred on its position.
    const auto box = Tessaro::Multiplayer::SceneColliderExtensions::ComputeBoundingBox(collider);
    // Half of the size 1 times the scale 2 is 1 along x, which gives 10 - 1 and 10 + 1; along y
    // and z it is 0.5 around 0.
    EXPECT_NEAR(box.Box.Min.X, 9, 1e-5);
    EXPECT_NEAR(box.Box.Max.X, 11, 1e-5);
    EXPECT_NEAR(box.Box.Min.Y, -0.5f, 1e-5);
    EXPECT_NEAR(box.Box.Max.Z, 0.5f, 1e-5);
    // A turned placement leaves the box where it is and gives it the inverse turn: the conjugate over the squared norm.
    collider.Transform->Rotation = {0, 1.2f, 0, 1.6f};
    const auto turned = Tessaro::Multiplayer::SceneColliderExtensions::ComputeBoundingBox(collider);
    EXPECT_NEAR(turned.Box.Min.X, 9, 1e-5);
    EXPECT_FLOAT_EQ(turned.Rotation.Y, 1.2f);
    // The squared norm is 1.44 + 2.56 = 4, so Y is -1.2 / 4 = -0.3 and W is 1.6 / 4 = 0.4.
    EXPECT_FLOAT_EQ(turned.InverseRotation.Y, -0.3f);
    EXPECT_FLOAT_EQ(turned.InverseRotation.W, 0.4f);
    EXPECT_FLOAT_EQ(turned.InverseRotation.X, 0);

    const auto untagged = Make<Tessaro::Multiplayer::SceneCollider>();
    const auto tagged = Ref<Tessaro::Multiplayer::SceneCollider>(copy);
    using Tessaro::Multiplayer::SceneColliderExtensions::GetCollidersWithTags;
    // An empty tag list does not match just any collider: it picks the ones without tags.
    EXPECT_THAT(GetCollidersWithTags({untagged, tagged}, {}), testing::ElementsAre(untagged));
    EXPECT_THAT(GetCollidersWithTags({untagged, tagged}, {"solid"}), testing::ElementsAre(tagged));

    const auto clone = collider.Clone(nullptr).As<Tessaro::Multiplayer::SceneCollider>();
    EXPECT_NE(clone->Shape.Identity(), collider.Shape.Identity());
    clone->Copy(SceneTransform());
    EXPECT_EQ(clone->Id, "wall");
}
