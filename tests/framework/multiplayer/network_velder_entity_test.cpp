/*
 * Exercises NetworkVelderEntity objects: creation, copying and comparing, the passes that wake,
 * start and end their behaviours, and their travel as bytes. The fixture pairs a serializer with a
 * parser over one shared Context, so a test can write an object, or its difference from an older
 * one, and read the bytes back. Behaviours leave notes in the Journal, which shows the order of
 * calls. The pool matters throughout: released behaviours and transforms go back to it and come
 * out as the same instances.
 */
#include "framework/multiplayer/entities/network_velder_entity_coders.h"
#include "framework/multiplayer/transform/transform.h"
#include "multiplayer_test_support.h"

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using testing::ElementsAre;
using Velder::Make;
using Velder::Ref;

namespace {

class NetworkVelderEntityTest : public ContextTest {
protected:
    // Serializer and Parser already exist here, since default member initializers run before the
    // constructor body. Code 3 has to match on both, because the parser reads what the serializer
    // wrote.
    NetworkVelderEntityTest() {
        Serializer->RegisterBehaviour<Health>(3, Make<HealthCoder<Health>>());
        Parser->RegisterBehaviour<Health>(3, Make<HealthCoder<Health>>());
    }

    // The newer object comes first: the bytes turn oldObj into newObj when they are parsed onto
    // oldObj.
    Bytes Difference(const Ref<NetworkVelderEntity>& newObj, const Ref<NetworkVelderEntity>& oldObj) {
        return Written([&](auto& writer) {
            Tessaro::IO::DiffWriteSerializerExtensions::Serialize(*Serializer, newObj, oldObj, writer);
        });
    }

    Ref<NetworkVelderEntitySerializer> Serializer = Make<NetworkVelderEntitySerializer>(Context);
    Ref<NetworkVelderEntityParser> Parser = Make<NetworkVelderEntityParser>(Context, nullptr, nullptr);
};

} // namespace

TEST_F(NetworkVelderEntityTest, LocalObjectsCarryTheNegatedIdAndIdsBelowOneAreRefused) {
    const auto local = MakeObject(5, true);
    EXPECT_EQ(local->Id, -5);
    EXPECT_EQ(local->UniqueId(), 5);
    EXPECT_TRUE(local->IsServerVelderEntity);

    const auto fresh = Context->Pool()->Get<NetworkVelderEntity>();
    try {
        fresh->Init(Context, 0, false, nullptr, 0, false, 0);
        FAIL();
    } catch (const Velder::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "NetworkVelderEntity id needs to be positive.");
    }
}

TEST_F(NetworkVelderEntityTest, SyncGroupChangesAreRaisedOnlyForANewValue) {
    const auto obj = MakeObject(2);
    int raised = 0;
    obj->SyncGroupChanged.Add(Owner, [&raised](const Ref<NetworkVelderEntity>&) { ++raised; });
    // A new object has group 0, so of these three calls the step from 0 to 3 alone raises the
    // event.
    obj->SetSyncGroup(0);
    obj->SetSyncGroup(3);
    obj->SetSyncGroup(3);
    EXPECT_EQ(raised, 1);
    // Init stores group 7 without raising anything; setting 7 again then finds no change, and the
    // count stays 1.
    obj->Init(Context, 2, false, nullptr, 0, false, 7);
    obj->SetSyncGroup(7);
    EXPECT_EQ(raised, 1);
}

TEST_F(NetworkVelderEntityTest, PendingBehavioursAreAllWokenBeforeAnyStartsAndEndAfterRemoval) {
    const auto obj = MakeObject(2);
    const auto first = obj->AddBehaviour(Make<Health>(1));
    obj->AddBehaviour(Make<Health>(2));
    // One pass wakes both behaviours before it starts either, so a start may rely on its siblings
    // being awake.
    obj->UpdatePendingLogic();
    EXPECT_THAT(Journal(), ElementsAre("awake 1", "awake 2", "start 1", "start 2"));
    EXPECT_TRUE(obj->BehavioursAdded);
    EXPECT_EQ(first->VelderEntity(), obj);

    obj->Update(0.1f);
    EXPECT_EQ(first->Updates, 1);
    Journal().clear();
    obj->Behaviours()->Remove(first);
    // Removed means disposed at once and back in the pool; the end comes with the next pass.
    EXPECT_EQ(first->VelderEntity(), nullptr);
    EXPECT_EQ(Context->Pool()->TryGet<Health>(), first);
    EXPECT_TRUE(Journal().empty());
    obj->UpdatePendingLogic();
    EXPECT_THAT(Journal(), ElementsAre("destroy 1"));

    const auto passing = Make<Health>(3);
    obj->AddBehaviour(passing);
    // Removed before a pass could wake it, so the next pass ends it without a wake or a start.
    obj->Behaviours()->Remove(passing);
    Journal().clear();
    obj->UpdatePendingLogic();
    EXPECT_THAT(Journal(), ElementsAre("destroy 3"));
}

TEST_F(NetworkVelderEntityTest, CloneSharesBehavioursAndDeepCloneHasItsOwn) {
    const auto obj = MakeObject(4);
    obj->Transform->Position = {1, 2, 3};
    obj->AddBehaviour(Make<Health>(1));
    const auto clone = obj->Clone();
    const auto deep = obj->DeepClone();
    // Added after both copies were made: the list shared by obj and clone grows to 2, while the
    // deep copy stays at 1.
    clone->AddBehaviour(Make<Health>(2));
    EXPECT_EQ(obj->TypedBehaviours->Count(), 2);
    EXPECT_EQ(deep->TypedBehaviours->Count(), 1);
    EXPECT_NE(deep->GetBehaviour<Health>(), obj->GetBehaviour<Health>());
    EXPECT_EQ(deep->GetBehaviour<Health>()->Value, 1);
    EXPECT_NE(deep->Transform, obj->Transform);
    EXPECT_TRUE(NetworkVelderEntity::Compare(deep.Get(), obj.Get()));

    // A deep copy keeps its own values but views the source's behaviours.
    const auto copy = MakeObject(9);
    copy->DeepCopy(obj);
    EXPECT_EQ(copy->Id, 4);
    EXPECT_EQ(copy->Behaviours(), obj->Behaviours());
    EXPECT_NE(copy->TypedBehaviours, obj->TypedBehaviours);
    EXPECT_EQ(copy->TypedBehaviours->Count(), 2);
}

TEST_F(NetworkVelderEntityTest, ComparisonIgnoresKindAndBehaviours) {
    const auto a = Context->Pool()->Get<NetworkVelderEntity>()->Init(Context, 3, false, nullptr, 1, false, 0);
    const auto b = Context->Pool()->Get<NetworkVelderEntity>()->Init(Context, 3, false, nullptr, 2, false, 0);
    b->AddBehaviour(Make<Health>(1));
    EXPECT_TRUE(NetworkVelderEntity::Compare(a.Get(), b.Get()));
    // Placement does count: 0.05 on one axis is already a difference, while 0.04 in the next test
    // is not sent.
    b->Transform->Position.X = 0.05f;
    EXPECT_FALSE(NetworkVelderEntity::Compare(a.Get(), b.Get()));
}

TEST_F(NetworkVelderEntityTest, SmallMovesSendNoTransform) {
    const auto old = MakeObject(2);
    const auto moved = old->DeepClone();
    moved->Transform->Position = {0.04f, 0.04f, 0.04f};
    // 0.04 on each axis is too small to send: the leading byte, the transform flag, is 0 and no
    // transform follows. The whole difference is these ten bytes.
    EXPECT_EQ(Difference(moved, old), Concat({{0, 1}, Int32(0), Int32(0)}));

    moved->Transform->Position = {0.5f, 0, 0};
    const Bytes difference = Difference(moved, old);
    EXPECT_EQ(difference[0], 1);
    auto reader = ReaderOf(difference);
    Tessaro::IO::DiffReadParserExtensions::Parse(*Parser, old, reader);
    EXPECT_TRUE(reader.Finished());
    EXPECT_FLOAT_EQ(old->Transform->Position.X, 0.5f);
}

TEST_F(NetworkVelderEntityTest, FullRecordBringsTheCopyableBehaviours) {
    const auto obj = Context->Pool()->Get<NetworkVelderEntity>()->Init(Context, 6, true, nullptr, 9, false, 0);
    obj->Transform->Position = {2, 0, -1};
    obj->AddBehaviour(Make<Health>(40));
    const Bytes record = Written([&](auto& writer) { Serializer->Serialize(obj, writer); });
    // Id, kind and transform fill the first 25 bytes; the flag at offset 25 says that behaviours
    // follow, and their 13 bytes make 39 in total.
    EXPECT_EQ(record.size(), 4u + 1u + 20u + 1u + 4u + 4u + 5u);

    auto reader = ReaderOf(record);
    const auto received = Parser->Parse(reader);
    EXPECT_TRUE(reader.Finished());
    EXPECT_EQ(received->Id, 6);
    EXPECT_EQ(received->Type, 9);
    EXPECT_FALSE(received->IsServerVelderEntity);
    EXPECT_TRUE(NetworkVelderEntity::Compare(received.Get(), obj.Get()));
    EXPECT_EQ(received->GetBehaviour<Health>()->Value, 40);

    // Without behaviours the record ends after the transform.
    Bytes bare(record.begin(), record.begin() + 25);
    bare.push_back(0);
    auto bareReader = ReaderOf(bare);
    EXPECT_EQ(Parser->Parse(bareReader)->TypedBehaviours->Count(), 0);

    Bytes negative = record;
    // Four bytes of 0xFF read as the id -1, and the parser refuses it with the same exception type
    // as Init.
    negative[0] = 0xFF;
    negative[1] = negative[2] = negative[3] = 0xFF;
    auto negativeReader = ReaderOf(negative);
    EXPECT_THROW(Parser->Parse(negativeReader), Velder::ArgumentException);
}

TEST_F(NetworkVelderEntityTest, DisposeHandsTheTransformBackAndResetsTheObject) {
    const auto obj = MakeObject(2);
    obj->AddBehaviour(Make<Health>(1));
    const auto transform = obj->Transform;
    obj->Dispose();
    EXPECT_EQ(obj->Id, 0);
    EXPECT_EQ(obj->Transform, nullptr);
    // Dispose clears the object's pointer, so the transform is kept in a local to show that the
    // pool hands out this very instance.
    EXPECT_EQ(Context->Pool()->TryGet<Transform>(), transform);
    EXPECT_NE(Context->Pool()->TryGet<Health>(), nullptr);

    // Brought back from the pool, it gets behaviours of its own again.
    obj->Init(Context, 3, false, nullptr, 0, false, 0);
    obj->AddBehaviour(Make<Health>(2));
    EXPECT_EQ(obj->GetBehaviour<Health>()->Value, 2);
}

TEST_F(NetworkVelderEntityTest, BehaviourListsSkipGapsAndOnlyCloneablesAreCloned) {
    const auto obj = MakeObject(2);
    const auto kept = Make<Health>(1);
    const std::vector<const Velder::Type*> types{&Velder::TypeOf<Health>(), &Velder::TypeOf<Armour>(),
                                                 &Velder::TypeOf<Armour>()};
    // Null entries are passed over: three entries give two behaviours. The same three types go
    // into the calls below, even though fewer behaviours are given there.
    obj->AddBehaviours({nullptr, Make<Armour>(2), kept}, types);
    EXPECT_EQ(obj->TypedBehaviours->Count(), 2);
    EXPECT_EQ(kept->VelderEntity(), obj);

    const auto clones = MakeObject(3);
    clones->AddClonedBehaviours({kept, nullptr}, types);
    EXPECT_EQ(clones->TypedBehaviours->Count(), 1);
    ASSERT_NE(clones->GetBehaviour<Health>(), nullptr);
    // The clone has the value 1 but is a separate instance; kept still belongs to obj.
    EXPECT_NE(clones->GetBehaviour<Health>(), kept);
    EXPECT_EQ(clones->GetBehaviour<Health>()->Value, 1);
    EXPECT_EQ(kept->VelderEntity(), obj);
    try {
        clones->AddClonedBehaviours({Make<Marker>()}, types);
        FAIL();
    } catch (const Velder::ArgumentException& e) {
        EXPECT_STREQ(e.what(), ("Class " + Velder::TypeOf<Marker>().FullName() + " is not ICloneable.").c_str());
    }
}

TEST_F(NetworkVelderEntityTest, ACopyTakesIdKindAndPlaceButNotTheServerFlagAndRaisesNothing) {
    const auto source = MakeObject(4, true);
    source->Type = 7;
    source->Transform->Position = {1, 0, 0};
    source->SetSyncGroup(5);
    // The target starts with another id, kind and group and without the server flag, so the
    // expectations below show what Copy changes and what it leaves.
    const auto copy = Context->Pool()->Get<NetworkVelderEntity>()->Init(Context, 8, false, nullptr, 0, false, 0);
    copy->Invalidate();
    int raised = 0;
    copy->SyncGroupChanged.Add(Owner, [&raised](const Ref<NetworkVelderEntity>&) { ++raised; });

    copy->Copy(source);
    // The sign comes along with the id: -4, and 4 as the unique id. Invalid was set before the
    // copy and stays set.
    EXPECT_EQ(copy->Id, -4);
    EXPECT_EQ(copy->UniqueId(), 4);
    EXPECT_EQ(copy->Type, 7);
    EXPECT_EQ(copy->SyncGroup(), 5);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(copy->IsServerVelderEntity);
    EXPECT_TRUE(copy->Invalid);
    EXPECT_NE(copy->Transform, source->Transform);
    EXPECT_FLOAT_EQ(copy->Transform->Position.X, 1);
    EXPECT_EQ(copy->ToString(), "[NetworkVelderEntity:-4(7) " + source->Transform->ToString() + "]");
}
