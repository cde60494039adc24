#include "framework/collections/tags/tag_set.h"
#include "framework/multiplayer/transform/transform_coders.h"
#include "multiplayer_test_support.h"

#include <cmath>
#include <numbers>

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using Host::JQuaternion;
using Host::JVector;
using testing::ElementsAre;

namespace {

Velder::Ref<Transform> At(JVector position) {
    return Velder::Make<Transform>(position);
}

template <class Serializer>
Bytes DifferenceOf(Serializer& serializer, const Velder::Ref<Transform>& newObj, const Velder::Ref<Transform>& oldObj) {
    return Written([&](Tessaro::IO::IWriter& writer) {
        Tessaro::IO::DiffWriteSerializerExtensions::Serialize(serializer, newObj, oldObj, writer);
    });
}

} // namespace

TEST(MultiplayerTransform, ComponentsWithinFiveHundredthsCompareEqual) {
    struct Case {
        JVector offset;
        bool equal;
    };
    for (const auto& [offset, equal] :
         {Case{{0.04f, 0.04f, 0.04f}, true}, Case{{0.05f, 0, 0}, false}, Case{{0, 0, -0.06f}, false}}) {
        EXPECT_EQ(Transform::Compare(At({}).Get(), At(offset).Get()), equal) << offset.X << " " << offset.Z;
    }
    EXPECT_TRUE(Transform::Compare(nullptr, nullptr));
    EXPECT_FALSE(Transform::Compare(At({}).Get(), nullptr));
}

TEST(MultiplayerTransform, FullFormsAreFortyAndTwentyBytesAndReadBack) {
    const auto transform =
        Velder::Make<Transform>(JVector{1.5f, -2, 3.25f}, JQuaternion{0, 0.5f, 0, 0.75f}, JVector{2, 2, 2});
    const Bytes floats = Written([&](auto& writer) { TransformSerializer::Instance.Serialize(transform, writer); });
    const Bytes shorts =
        Written([&](auto& writer) { TransformShortSerializer::Instance.Serialize(transform, writer); });
    EXPECT_EQ(floats.size(), 40u);
    EXPECT_EQ(shorts.size(), 20u);

    auto floatReader = ReaderOf(floats);
    auto shortReader = ReaderOf(shorts);
    EXPECT_EQ(TransformParser::Instance.Parse(floatReader)->ToString(), transform->ToString());
    EXPECT_TRUE(transform->Equals(*TransformShortParser::Instance.Parse(shortReader)));
}

TEST(MultiplayerTransform, DifferenceCarriesOnlyTheChangedParts) {
    const auto old = At({1, 2, 3});
    EXPECT_THAT(DifferenceOf(TransformShortSerializer::Instance, At({1, 2, 3}), old), ElementsAre(0));

    // A change too small for the component threshold still flags the position, with no component in it.
    EXPECT_THAT(DifferenceOf(TransformShortSerializer::Instance, At({1.000005f, 2, 3}), old), ElementsAre(1, 0));

    const auto moved = Velder::Make<Transform>(JVector{1, 5, 3}, JQuaternion{}, JVector{1, 1, 4});
    const Bytes difference = DifferenceOf(TransformSerializer::Instance, moved, old);
    // Part bits: position and scale; then each part's component bits and values.
    EXPECT_EQ(difference.size(), 1u + 1u + 4u + 1u + 4u);
    EXPECT_EQ(difference[0], 0b101);

    const auto target = At({1, 2, 3});
    auto reader = ReaderOf(difference);
    const auto result = Tessaro::IO::DiffReadParserExtensions::Parse(TransformParser::Instance, target, reader);
    EXPECT_EQ(result, target);
    EXPECT_EQ(target->ToString(), moved->ToString());
    EXPECT_TRUE(reader.Finished());
}

TEST(MultiplayerTransform, SteeringStopsAtTheTargetAndFacesItHorizontally) {
    const auto transform = At({0, 0, 0});
    transform->MoveTowards({0, 0, 1}, 10, 1);
    EXPECT_EQ(transform->Position, (JVector{0, 0, 1}));
    transform->MoveTowards({0, 0, 1}, 10, 1);
    EXPECT_EQ(transform->Position, (JVector{0, 0, 1}));
    transform->MoveTowards({0, 0, 3}, 1, 0.5f);
    EXPECT_FLOAT_EQ(transform->Position.Z, 1.5f);

    transform->LookAt({5, 9, 1.5f});
    const JVector forward = transform->Forward();
    EXPECT_NEAR(forward.X, 1, 1e-6);
    EXPECT_NEAR(forward.Y, 0, 1e-6);
    EXPECT_NEAR(transform->Rotation.Y, std::sin(std::numbers::pi_v<float> / 4), 1e-6);

    const JQuaternion facing = transform->Rotation;
    transform->LookAt({0, 0, 1.505f});
    EXPECT_EQ(transform->Rotation, facing);
    TransformExtension::LookAt(*transform, {0, 0, 1.505f});
    EXPECT_NE(transform->Rotation, facing);

    EXPECT_FALSE(transform->MoveLookTowards({0, 0, 1.6f}, 1, 1, 0.02f));
    EXPECT_EQ(transform->Position.Z, 1.5f);
}

TEST(MultiplayerTransform, NearnessShrinksWithScaleAndIdentityIsNeverShared) {
    const auto transform = Velder::Make<Transform>(JVector{}, JQuaternion{}, JVector{2, 1, 1});
    const JVector target{std::sqrt(3.0f), 0, 0};
    EXPECT_FALSE(transform->IsNear(target, 5));
    transform->Scale = {1, 1, 1};
    EXPECT_TRUE(transform->IsNear(target, 5));

    const auto identity = Transform::Identity();
    identity->Position = {4, 4, 4};
    EXPECT_EQ(Transform::Identity()->Position, (JVector{}));
}

TEST(MultiplayerTransform, ClonesComeFromThePoolAndCopyTakesOnlyTransforms) {
    const auto pool = Velder::Make<Tessaro::Pooling::ObjectPool>();
    const auto pooled = Velder::Make<Transform>();
    pool->Return(pooled);
    const auto original = At({7, 8, 9});
    const auto clone = original->Cloned(pool);
    EXPECT_EQ(clone, pooled);
    EXPECT_EQ(clone->Position, original->Position);

    Tessaro::Utils::TagSet notATransform;
    EXPECT_THROW(clone->Copy(notATransform), Velder::NullReferenceException);
}
